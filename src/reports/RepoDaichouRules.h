#pragma once
// The consumer ledger ("消費先台帳") without widgets: one customer's meter
// readings, sales-slip lines and receipts from a billing month on, gathered
// in the work table TempD, below the balance brought into that month, each
// line with the running balance; and what a click on a line opens.
//
// The form hands in the texts of its boxes and shows the rows that come
// back. The customer is read once per build; a click afterwards opens the
// record of that customer, whatever the box holds by then.
#include "platform/Database.h"
#include "reports/ReportGrid.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kavro {

// The grid's columns, left to right.
enum LedgerColumn : int {
    LedDno,      // 伝No
    LedHizuke,   // 日付
    LedHinNamae, // 品名
    LedMeter,    // 指針
    LedSuu,      // 数量
    LedTanka,    // 単価
    LedGaku,     // 金額
    LedNyukin,   // 入金
    LedZan,      // 残高
    LedKind,     // the kind of line, out of sight: "1" gas, "2" sales, "3" receipt
    LedgerColumns,
};

// What a click on a line opens.
struct LedgerTarget {
    enum class Screen { None, Readings, Sales, Receipts };
    Screen screen = Screen::None;
    std::int16_t year = 0, month = 0;  // the readings of that month
    std::int32_t deal = 0;             // of that customer
    std::int32_t dno = 0;              // the sales slip or receipt
};

class RepoDaichouRules {
public:
    explicit RepoDaichouRules(Database& db) : db_(db) {}

    static const std::vector<ReportColumn>& Columns();

    // The name for sNamae: one blank for a code without a customer.
    QString DealName(const QString& deal);

    // Refills TempD with the customer's rows from the start month on (the
    // billing month of each row), in one transaction. An empty year or
    // month box counts as 0, so an empty start takes all the customer's data.
    void MakeTempD(const QString& deal, const QString& year, const QString& month);
    // The grid's rows from TempD: none when it holds no row; otherwise the
    // opening line (the balance brought into the start month, in 残高 only)
    // and one row per line, month by month: the gas charge, the sales lines
    // by date and slip number, the receipts by number. The balance moves by
    // each amount as the line shows it.
    std::vector<QStringList> ShowList(const QString& deal, const QString& year, const QString& month);

    // The customer of the ledger last shown.
    std::int32_t shownDeal() const { return shownDeal_; }

    // A click in `column` of a grid row: only the 伝No cell of a line opens
    // something; the opening line opens nothing.
    LedgerTarget List_Click(const QStringList& row, int column) const;

private:
    Database& db_;
    std::int32_t shownDeal_ = 0;
};

}  // namespace kavro
