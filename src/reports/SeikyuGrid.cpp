#include "reports/SeikyuGrid.h"

#include "reports/InvoiceData.h"
#include "shell/CellTexts.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

QString yen(Currency v) { return FormatNumber(v, QStringLiteral("#,##0")); }
QString meter(Currency v) { return FormatNumber(v, QStringLiteral("#,##0.0")); }

}  // namespace

const std::vector<ReportColumn>& SeikyuGrid::Columns()
{
    static const std::vector<ReportColumn> columns{
        {QStringLiteral("請求"), 600, 'C'},      {QStringLiteral("ｺｰﾄﾞ"), 1000, 'R'},
        {QStringLiteral("得意先"), 1500, 'L'},   {QStringLiteral("前月残"), 1200, 'R'},
        {QStringLiteral("入金額"), 1200, 'R'},   {QStringLiteral("前回検針値"), 1200, 'R'},
        {QStringLiteral("今回検針値"), 1200, 'R'}, {QStringLiteral("使用量"), 1200, 'R'},
        {QStringLiteral("使用料"), 1200, 'R'},   {QStringLiteral("物販"), 1200, 'R'},
        {QStringLiteral("当月売上"), 1200, 'R'}, {QStringLiteral("請求額"), 1200, 'R'},
    };
    return columns;
}

void SeikyuGrid::Clear()
{
    lines_.clear();
    month_.reset();
}

void SeikyuGrid::DispList(const QString& year, const QString& month, const QString& area, const QString& first,
                          const QString& last)
{
    Clear();
    month_ = {static_cast<std::int32_t>(NumVal(year)), static_cast<std::int32_t>(NumVal(month))};

    Statement st = SelectMonthTotals(db_, year, month, area, first, last);

    const MonthTotalsColumns col(st);
    // The sums and the usage repeat few values; balances and readings are
    // each customer's own and are formatted as they come.
    CellTexts<Currency> sumText(&yen), usageText(&meter);
    TtoDRow sum;
    Currency sumUsage;
    while (st.step()) {
        const std::int32_t code = static_cast<std::int32_t>(st.value(col.deal).toInt64());
        const TtoDRow t = col.totals(st);
        const MeterOfMonth meterValues = col.meter(st);

        QStringList line(ColCount);
        line[ColCode] = QString::number(code);
        line[ColName] = NullToStr(st.value(col.namae));
        line[ColZenkai] = yen(t.ZenkaiGaku);
        line[ColNyukin] = sumText(t.NGaku);
        line[ColPrevMeter] = meter(meterValues.zenkai);
        line[ColMeter] = meter(meterValues.konkai);
        line[ColUsage] = usageText(meterValues.suu);
        line[ColGas] = sumText(t.GGaku);
        line[ColSales] = sumText(t.UGaku);
        line[ColMonth] = sumText(t.Gaku);
        line[ColBill] = yen(t.balanceDue());
        // No mark for a customer who wants no invoice, nor for an amount
        // that shows as 0; a credit is marked.
        if (st.value(col.noSeikyu).toInt64() != 1 && NumVal(line[ColBill]) != 0) line[ColMark] = Mark();
        lines_.push_back(std::move(line));
        AddTo(sum, t);
        sumUsage += meterValues.suu;
    }
    if (lines_.empty()) return;

    QStringList total(ColCount);
    total[ColName] = QStringLiteral("合計");
    total[ColZenkai] = yen(sum.ZenkaiGaku);
    total[ColNyukin] = yen(sum.NGaku);
    total[ColUsage] = yen(sumUsage);  // whole, while the lines show one decimal
    total[ColGas] = yen(sum.GGaku);
    total[ColSales] = yen(sum.UGaku);
    total[ColMonth] = yen(sum.Gaku);
    total[ColBill] = yen(sum.balanceDue());
    lines_.push_back(std::move(total));
}

bool SeikyuGrid::isCustomerLine(int line) const
{
    return line >= 0 && line < static_cast<int>(lines_.size()) && NumVal(lines_[line][ColCode]) > 0;
}

bool SeikyuGrid::Click(int line, int col)
{
    if (col != ColMark || !isCustomerLine(line)) return false;
    QString& mark = lines_[line][ColMark];
    if (mark == Mark()) mark.clear();
    else if (mark.isEmpty()) mark = Mark();
    else return false;
    return true;
}

void SeikyuGrid::CheckAll()
{
    // The "合計" line keeps its empty mark.
    for (size_t i = 0; i + 1 < lines_.size(); ++i) lines_[i][ColMark] = Mark();
}

void SeikyuGrid::ClearAll()
{
    for (QStringList& l : lines_) l[ColMark].clear();
}

std::vector<std::int32_t> SeikyuGrid::MarkedCodes() const
{
    std::vector<std::int32_t> codes;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i)
        if (isCustomerLine(i) && lines_[i][ColMark] == Mark()) codes.push_back(ToLng(lines_[i][ColCode]));
    return codes;
}

std::pair<QString, QString> SeikyuGrid::ExcelConditions(const QString& area, const QString& areaName,
                                                        const QString& first, const QString& firstName,
                                                        const QString& last, const QString& lastName) const
{
    const QString y = month_ ? QString::number(month_->first) : QString();
    const QString m = month_ ? QString::number(month_->second) : QString();
    return {y + u'/' + m + QStringLiteral("分") + QStringLiteral(" ルート : ") + area + QStringLiteral(" : ") + areaName,
            first + QStringLiteral(" : ") + firstName + QStringLiteral(" ～") + last + QStringLiteral(" : ") + lastName};
}

}  // namespace kavro
