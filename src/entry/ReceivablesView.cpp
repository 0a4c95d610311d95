#include "entry/ReceivablesView.h"

#include "billing/Tto.h"
#include "shell/Lookups.h"
#include "shell/Utility.h"

namespace kavro {

namespace {

const QString kMoney = QStringLiteral("###,##0");

// An amount as the grid shows it: whole yen, as the format rounds.
Currency shown(Currency v)
{
    return Currency::fromYen(v.toYen(Rounding::HalfAwayFromZero));
}

}  // namespace

std::vector<UrikakeColumn> ReceivablesView::Columns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // 年月 and 前月請求 are wider than the old grid's 800 and 700 twips,
    // which cut "2011/12" and the caption in this font.
    return {{QStringLiteral("年月"), 1000, Qt::AlignHCenter | Qt::AlignVCenter},
            {QStringLiteral("前月請求"), 1200, right},
            {QStringLiteral("LPガス"), 1200, right},
            {QStringLiteral("売上金額"), 1200, right},
            {QStringLiteral("入金額"), 1200, right},
            {QStringLiteral("合計金額"), 1200, right}};
}

std::pair<int, int> ReceivablesView::DefaultStart(const QDate& working)
{
    const QDate d = working.isValid() ? working : QDate(1899, 12, 30);
    return d.month() == 1 ? std::make_pair(d.year() - 1, 12) : std::make_pair(d.year(), d.month() - 1);
}

std::optional<QDate> ReceivablesView::StartDate(const QString& year, const QString& month)
{
    const auto y = CheckedWhole(year, 100, 9999);
    const auto m = CheckedWhole(month, 1, 12);
    if (!y || !m || !HasValue(year) || !HasValue(month)) return std::nullopt;
    return QDate(static_cast<int>(*y), static_cast<int>(*m), 1);
}

std::vector<QStringList> ReceivablesView::ShowUrikake(const QString& dealText, const QString& year, const QString& month)
{
    const std::int32_t deal = ToLng(dealText);
    const std::int32_t y = ToLng(year);
    const std::int32_t m = ToLng(month);
    // The balance brought into the start month: its own row's, or, when the
    // month has no row, what the latest earlier row carries into it.
    const TtoDRow start = ReadTtoD(db_, deal, y, m);
    const Currency opening = start.exists ? start.ZenkaiGaku : GetZenkaiGaku(db_, deal, y, m);

    std::vector<QStringList> rows;
    Statement st = db_.prepare(QStringLiteral(
        "SELECT Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, NGaku FROM TtoD WHERE Deal=? AND Nendo*100+Getudo>=? "
        "ORDER BY Nendo*100+Getudo"));
    st.bindAll({deal, MonthKey(y, m)});
    Currency balance = shown(opening);
    while (st.step()) {
        if (rows.empty()) rows.push_back({QStringLiteral("繰越"), {}, {}, {}, {}, FormatNumber(balance, kMoney)});
        const Currency zenkai = shown(st.value(2).toCurrency());
        const Currency gas = shown(st.value(3).toCurrency());
        const Currency sales = shown(st.value(4).toCurrency());
        const Currency paid = shown(st.value(5).toCurrency());
        balance += gas + sales - paid;
        rows.push_back({QStringLiteral("%1/%2").arg(st.value(0).toInt64()).arg(st.value(1).toInt64()), FormatNumber(zenkai, kMoney),
                        FormatNumber(gas, kMoney), FormatNumber(sales, kMoney), FormatNumber(paid, kMoney),
                        FormatNumber(balance, kMoney)});
    }
    return rows;
}

}  // namespace kavro
