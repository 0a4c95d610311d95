#pragma once
// "請求一覧表", the billing list, without widgets: the totals rows of one
// billing month in area, delivery and code order, as a grid with a line
// "合計" (its 請求額 deducts the receipts) and as a printed list on the
// template "請求一覧表" through the paged report driver (its column K is
// the previous balance plus the month, without the receipts).
#include "output/EX.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "reports/ReportGrid.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kavro {

// The boxes' texts: year, month, area, first and last customer. A filter
// box without a number above 0 sets no bound.
struct RepoSeikyuBoxes {
    QString year, month, area, first, last;
};

class RepoSeikyu : public ReportScreen {
public:
    enum Col {
        ColRte, ColHaisou, ColCode, ColName, ColZenkai, ColPrevMeter, ColMeter, ColUsage,
        ColGas, ColSales, ColMonth, ColNyukin, ColBill, ColCount
    };

    explicit RepoSeikyu(Database& db) : db_(db) {}
    Database& db() { return db_; }

    // SetListHeader: the thirteen columns.
    static const std::vector<ReportColumn>& Columns();

    // ShowList (表示): the customer lines and "合計"; empty when the
    // selection has no totals rows.
    std::vector<QStringList> ShowList(const RepoSeikyuBoxes& boxes);

    // The two condition lines of the export (ListToExcel).
    static std::pair<QString, QString> ExcelConditions(const RepoSeikyuBoxes& boxes, const QString& areaName,
                                                       const QString& firstName, const QString& lastName);

    // PrintOutList (印刷): the list on the template, 57 customers a page,
    // the totals after the last. `noAmounts` is "金額を印刷しない": the
    // amounts G to K stay empty. False when nothing was selected (nothing
    // printed). Errors of the output pass to the caller.
    bool PrintOutList(const RepoSeikyuBoxes& boxes, bool noAmounts);

    // The page callbacks.
    void ClrDetail() override;
    void PrintOutHead(std::int16_t page) override;
    void PrintOutDetail(Recordset& rs, std::int16_t row) override;
    void PrintOutDetailGokei(std::int16_t line, std::int16_t headRows, std::int16_t page) override;

    static constexpr std::int16_t PageRows = 58;
    static constexpr std::int16_t HeadRows = 4;

private:
    Database& db_;
    // The printed list's state.
    RepoSeikyuBoxes printing_;
    bool noAmounts_ = false;
    Currency sumUsage_, sumGas_, sumSales_, sumMonth_, sumZenkai_;
};

}  // namespace kavro
