#include "reports/RepoSeikyu.h"

#include "reports/InvoiceData.h"
#include "output/Recordset.h"
#include "platform/Text.h"
#include "shell/Dates.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

Currency money(const Value& v) { return NullToZero(v).toCurrency(); }

// A number as the sheet takes it: plain decimal, no separators.
QString plain(Currency v) { return v.toString(); }

}  // namespace

const std::vector<ReportColumn>& RepoSeikyu::Columns()
{
    static const std::vector<ReportColumn> columns{
        {QStringLiteral("ﾙｰﾄ"), 800, 'R'},       {QStringLiteral("順路"), 800, 'R'},
        {QStringLiteral("ｺｰﾄﾞ"), 800, 'R'},      {QStringLiteral("得意先"), 2000, 'L'},
        {QStringLiteral("前月残"), 1240, 'R'},   {QStringLiteral("前回検針値"), 1300, 'R'},
        {QStringLiteral("今回検針値"), 1300, 'R'}, {QStringLiteral("使用量"), 1240, 'R'},
        {QStringLiteral("使用料"), 1240, 'R'},   {QStringLiteral("物販"), 1240, 'R'},
        {QStringLiteral("当月売上"), 1240, 'R'}, {QStringLiteral("入金"), 1240, 'R'},
        {QStringLiteral("請求額"), 1240, 'R'},
    };
    return columns;
}

std::vector<QStringList> RepoSeikyu::ShowList(const RepoSeikyuBoxes& boxes)
{
    Statement st = SelectMonthTotals(db_, boxes.year, boxes.month, boxes.area, boxes.first, boxes.last);

    std::vector<QStringList> lines;
    TtoDRow sum;
    Currency sumUsage;
    while (st.step()) {
        const std::int32_t code = static_cast<std::int32_t>(st.value(QStringLiteral("Deal")).toInt64());
        const TtoDRow t = TtoDRowOf(st);
        const MeterOfMonth m = MeterOfRow(st);
        QStringList l;
        l << QString::number(NullToZero(st.value(QStringLiteral("Rte"))).toInt64())
          << QString::number(NullToZero(st.value(QStringLiteral("Haisou"))).toInt64()) << QString::number(code)
          << NullToStr(st.value(QStringLiteral("Namae"))) << FormatNumber(t.ZenkaiGaku, QStringLiteral("#,##0"))
          << FormatNumber(m.zenkai, QStringLiteral("#,##0.0")) << FormatNumber(m.konkai, QStringLiteral("#,##0.0"))
          << FormatNumber(m.suu, QStringLiteral("#,##0.0")) << FormatNumber(t.GGaku, QStringLiteral("#,###"))
          << FormatNumber(t.UGaku, QStringLiteral("#,###")) << FormatNumber(t.Gaku, QStringLiteral("#,###"))
          << FormatNumber(t.NGaku, QStringLiteral("###,###")) << FormatNumber(t.balanceDue(), QStringLiteral("###,###"));
        lines.push_back(std::move(l));
        AddTo(sum, t);
        sumUsage += m.suu;
    }
    if (lines.empty()) return lines;
    QStringList total;
    for (int c = 0; c < ColCount; ++c) total << QString();
    total[ColHaisou] = QStringLiteral("合計");
    total[ColZenkai] = FormatNumber(sum.ZenkaiGaku, QStringLiteral("#,##0"));
    total[ColUsage] = FormatNumber(sumUsage, QStringLiteral("#,##0.0"));
    total[ColGas] = FormatNumber(sum.GGaku, QStringLiteral("#,##0"));
    total[ColSales] = FormatNumber(sum.UGaku, QStringLiteral("#,##0"));
    total[ColMonth] = FormatNumber(sum.Gaku, QStringLiteral("#,##0"));
    total[ColNyukin] = FormatNumber(sum.NGaku, QStringLiteral("#,##0"));
    total[ColBill] = FormatNumber(sum.balanceDue(), QStringLiteral("###,##0"));
    lines.push_back(std::move(total));
    return lines;
}

std::pair<QString, QString> RepoSeikyu::ExcelConditions(const RepoSeikyuBoxes& b, const QString& areaName,
                                                        const QString& firstName, const QString& lastName)
{
    QString first = b.year + u'/' + b.month + QStringLiteral("分 ");
    if (NumVal(b.area) != 0) first += QStringLiteral(" ルート : ") + areaName;
    const QString second =
        b.first + QStringLiteral(" : ") + firstName + QStringLiteral(" ～ ") + b.last + QStringLiteral(" : ") + lastName;
    return {first, second};
}

bool RepoSeikyu::PrintOutList(const RepoSeikyuBoxes& boxes, bool noAmounts)
{
    Statement st = SelectMonthTotals(db_, boxes.year, boxes.month, boxes.area, boxes.first, boxes.last);
    const auto rs = OpenRecordset(st);
    printing_ = boxes;
    noAmounts_ = noAmounts;
    sumUsage_ = sumGas_ = sumSales_ = sumMonth_ = sumZenkai_ = Currency();
    return RunPagedReport(QStringLiteral("請求一覧表"), PageRows, HeadRows, *this, *rs);
}

void RepoSeikyu::ClrDetail() { XlsSetCell(QStringLiteral("B5:K61"), QString()); }

void RepoSeikyu::PrintOutHead(std::int16_t)
{
    // The era of the month's last day, whatever the date display mode; the
    // month as it was typed ("03" prints 03月).
    const QString era = EraYearOfMonth(static_cast<int>(NumVal(printing_.year)), static_cast<int>(NumVal(printing_.month)));
    XlsSetCell(QStringLiteral("F2"), era.isEmpty() ? QString() : era + TrimBlanks(printing_.month) + u'月');
}

void RepoSeikyu::PrintOutDetail(Recordset& rs, std::int16_t row)
{
    const QString r = QString::number(row);
    const std::int32_t code = static_cast<std::int32_t>(NullToZero(rs.value(QStringLiteral("Deal"))).toInt64());
    const MeterOfMonth m = MeterOfRow(rs);
    XlsSetCell(QStringLiteral("B") + r, QString::number(code));
    XlsSetCell(QStringLiteral("C") + r, NullToStr(rs.value(QStringLiteral("Namae"))));
    XlsSetCell(QStringLiteral("D") + r, plain(m.zenkai));
    XlsSetCell(QStringLiteral("E") + r, plain(m.konkai));
    XlsSetCell(QStringLiteral("F") + r, plain(m.suu));
    sumUsage_ += m.suu;
    if (noAmounts_) return;
    const Currency gas = money(rs.value(QStringLiteral("GGaku"))), sales = money(rs.value(QStringLiteral("UGaku"))),
                   gaku = money(rs.value(QStringLiteral("Gaku"))), zenkai = money(rs.value(QStringLiteral("ZenkaiGaku")));
    XlsSetCell(QStringLiteral("G") + r, plain(gas));
    XlsSetCell(QStringLiteral("H") + r, plain(sales));
    XlsSetCell(QStringLiteral("I") + r, plain(gaku));
    XlsSetCell(QStringLiteral("J") + r, plain(zenkai));
    XlsSetCell(QStringLiteral("K") + r, plain(zenkai + gaku));
    sumGas_ += gas;
    sumSales_ += sales;
    sumMonth_ += gaku;
    sumZenkai_ += zenkai;
}

void RepoSeikyu::PrintOutDetailGokei(std::int16_t, std::int16_t, std::int16_t)
{
    XlsSetCell(QStringLiteral("F63"), plain(sumUsage_));
    if (noAmounts_) {
        XlsSetCell(QStringLiteral("G62:K63"), QString());
        return;
    }
    XlsSetCell(QStringLiteral("G63"), plain(sumGas_));
    XlsSetCell(QStringLiteral("H63"), plain(sumSales_));
    XlsSetCell(QStringLiteral("I63"), plain(sumMonth_));
    XlsSetCell(QStringLiteral("J63"), plain(sumZenkai_));
    XlsSetCell(QStringLiteral("K63"), plain(sumMonth_ + sumZenkai_));
}

}  // namespace kavro
