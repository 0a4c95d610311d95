#pragma once
// The selection grid of the invoice issue screen without widgets: the
// totals rows of one billing month, one line per customer with the balance
// due (ZenkaiGaku + Gaku - NGaku) and the invoice mark "○", then a line
// "合計". The fill proposes the mark for every customer who wants invoices
// and owes a non-zero amount; clicks and the two buttons change it. The
// marks live only here; nothing is written.
#include "platform/Database.h"
#include "reports/ReportGrid.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kavro {

class SeikyuGrid {
public:
    enum Col {
        ColMark, ColCode, ColName, ColZenkai, ColNyukin, ColPrevMeter, ColMeter, ColUsage,
        ColGas, ColSales, ColMonth, ColBill, ColCount
    };

    explicit SeikyuGrid(Database& db) : db_(db) {}

    // SetGrid: the twelve columns.
    static const std::vector<ReportColumn>& Columns();

    // DispList: the month's lines from the boxes' texts (year, month, area,
    // first and last customer; a box without a number above 0 sets no
    // bound). The grid then belongs to that month.
    void DispList(const QString& year, const QString& month, const QString& area, const QString& first,
                  const QString& last);
    // Back to the heading alone, belonging to no month (the screen's init).
    void Clear();

    // The customer lines followed by "合計"; empty when the month had none.
    const std::vector<QStringList>& lines() const { return lines_; }
    // The month of the last fill, as its boxes read.
    std::optional<std::pair<std::int32_t, std::int32_t>> month() const { return month_; }

    // List_Click on a line (from 0, below the heading) and column: the mark
    // of a customer line toggles. True when a mark changed.
    bool Click(int line, int col);
    // 全ﾁｪｯｸ: every customer line marked, whatever the customer wants.
    void CheckAll();
    // 全消: every mark cleared.
    void ClearAll();
    // The codes of the marked customer lines, in the grid's order.
    std::vector<std::int32_t> MarkedCodes() const;

    // The two condition lines of the grid's export, from the boxes and
    // labels of the moment and the grid's month.
    std::pair<QString, QString> ExcelConditions(const QString& area, const QString& areaName, const QString& first,
                                                const QString& firstName, const QString& last,
                                                const QString& lastName) const;

    static QString Mark() { return QStringLiteral("○"); }

private:
    // A line that is a customer's: its code reads above 0.
    bool isCustomerLine(int line) const;

    Database& db_;
    std::vector<QStringList> lines_;
    std::optional<std::pair<std::int32_t, std::int32_t>> month_;
};

}  // namespace kavro
