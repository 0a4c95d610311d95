#pragma once
// The customers' opening balances ("得意先残設定") without widgets: the
// balance brought forward of each listed customer for one billing month,
// read from and written to the month's totals row (TtoD) as set by hand.
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavro {

// One grid row: code, name, the month as listed ("2006/4") and the amount
// cell as the grid shows it ("###,###,##0", or as typed after Enter).
struct ZanRow {
    std::int32_t code = 0;
    QString name;
    QString month;
    QString amount;
};

class TorZanRules {
public:
    explicit TorZanRules(Database& db) : db_(db) {}

    // 表示: with a real year and month, fills the work table TempZan with
    // the customers of the area and customer given (0 or empty: all) and
    // their balances of that month, and returns the rows in code order.
    // nullopt when the year or month is not valid: the grid stays as it is.
    std::optional<std::vector<ZanRow>> ShowList(const QString& year, const QString& month, const QString& area,
                                                const QString& customer);

    // 保存: every row's amount into its customer's totals row of the year
    // and month typed, marked as set by hand, in one transaction. Refused
    // with a message, writing nothing, when the year and month are not a
    // real month or an amount is not one. True when written.
    bool SaveZan(const QString& year, const QString& month, const std::vector<ZanRow>& rows);

    // One customer's balance of a month, as set by hand (a missing row is
    // added with these five columns only).
    void WriteTtoDZan(std::int32_t code, Currency amount, std::int16_t year, std::int16_t month);

    // The year and month boxes as a real month; nullopt otherwise.
    static std::optional<std::pair<std::int16_t, std::int16_t>> Month(const QString& year, const QString& month);
    // The amount cell's format.
    static QString AmountCell(Currency v);

private:
    Database& db_;
};

}  // namespace kavro
