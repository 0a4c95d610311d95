#pragma once
// Deleting a month's data, the lower part of the consumer ledger: every
// meter reading, sales-slip line (typed or lease), receipt line and totals
// row of one billing month, for all customers ("全削除") or for one
// ("指定得意先削除"). Widget-free: the form hands in the boxes' texts.
//
// The year and month must name a real month, or the deletion is refused
// with a message before any question. Each deletion is asked through
// GyakuConfirm (closing the question deletes nothing), and runs as one
// transaction over the four tables: all of the month goes, or none.
// The tally dates (Syukei) and the result files read (FDLog) stay: an FDLog
// row keys the debit month of a file, which may have fed two billing
// months, so clearing it could book the other month a second time. The
// question says so when direct-debit receipts are among the rows.
#include "platform/Database.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace kavro {

class MonthDeletion {
public:
    explicit MonthDeletion(Database& db) : db_(db) {}

    enum class Outcome {
        Deleted,
        Declined,   // いいえ, or the question closed
        NotAsked,   // 指定得意先削除 without a customer: nothing is said
        BadYear,    // refused with a message; the year box is at fault
        BadMonth,   // the same for the month box
    };

    // "全削除": the month for every customer.
    Outcome DeleteAll(const QString& year, const QString& month);
    // "指定得意先削除": the month for the customer of the ledger's box.
    Outcome DeleteCustomer(const QString& year, const QString& month, const QString& deal);

    // The question of a deletion: `first` and, when direct-debit receipts
    // go with it, what that means for their result files.
    static QString Question(const QString& first, int directDebits);

private:
    struct Month {
        std::int16_t year = 0, month = 0;
    };
    // The month of the boxes, or the refusal (after its message).
    std::optional<Month> checkedMonth(const QString& year, const QString& month, Outcome& refusal);
    int directDebits(const Month& m, std::optional<std::int32_t> deal);
    Outcome ask(const QString& first, const Month& m, std::optional<std::int32_t> deal);

    Database& db_;
};

}  // namespace kavro
