#include "reports/InvoiceData.h"

#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

Currency money(const Statement& st, const char* column) { return NullToZero(st.value(QString::fromLatin1(column))).toCurrency(); }

}  // namespace

QString MonthReading::dateText() const
{
    if (!exists) return {};
    return QString::number(nendo) + u'/' + QString::number(getudo) + u'/' + QString::number(hi);
}

Currency MonthReading::usage() const
{
    if (KoukanMeter.isZero()) return KonkaiMeter - ZenkaiMeter;
    return (KoukanMeter - ZenkaiMeter) + (KonkaiMeter - KoukanGoMeter);
}

MonthReading ReadMonthReading(Database& db, std::int32_t deal, std::int32_t year, std::int32_t month)
{
    Statement st = db.prepare(QStringLiteral(
        "SELECT Nendo,Getudo,Hi,ZenkaiMeter,KoukanMeter,KoukanGoMeter,KonkaiMeter,Suu,Gaku FROM Dgd "
        "WHERE Deal=? AND Nendo=? AND Getudo=?"));
    st.bindAll({deal, year, month});
    MonthReading r;
    if (!st.step()) return r;
    r.exists = true;
    r.nendo = static_cast<std::int32_t>(NullToZero(st.value(0)).toInt64());
    r.getudo = static_cast<std::int32_t>(NullToZero(st.value(1)).toInt64());
    r.hi = static_cast<std::int32_t>(NullToZero(st.value(2)).toInt64());
    r.ZenkaiMeter = money(st, "ZenkaiMeter");
    r.KoukanMeter = money(st, "KoukanMeter");
    r.KoukanGoMeter = money(st, "KoukanGoMeter");
    r.KonkaiMeter = money(st, "KonkaiMeter");
    r.Suu = money(st, "Suu");
    r.Gaku = money(st, "Gaku");
    return r;
}

std::vector<SlipLine> ReadSlipLines(Database& db, std::int32_t deal, std::int32_t year, std::int32_t month)
{
    // Through the customer's months (Dud_DealMonth): the month's index would
    // have every invoice of a run walk the whole month's lines.
    Statement st = db.prepare(QStringLiteral(
        "SELECT Hizuke,HinNamae,Suu,Tanka,Gaku FROM Dud WHERE Deal=? AND Nendo=? AND Getudo=? ORDER BY Dno,Eda"));
    st.bindAll({deal, year, month});
    std::vector<SlipLine> lines;
    while (st.step()) {
        SlipLine l;
        l.Hizuke = st.value(0).toDate();
        l.HinNamae = NullToStr(st.value(1));
        l.Suu = NullToZero(st.value(2)).toDouble();
        l.Tanka = money(st, "Tanka");
        l.Gaku = money(st, "Gaku");
        lines.push_back(std::move(l));
    }
    return lines;
}

InvoiceCustomer ReadInvoiceCustomer(Database& db, std::int32_t deal)
{
    Statement st = db.prepare(QStringLiteral("SELECT Namae,Addr1,Addr2 FROM Deal WHERE Code=?"));
    st.bind(1, deal);
    InvoiceCustomer c;
    if (!st.step()) return c;
    c.exists = true;
    c.Namae = NullToStr(st.value(0));
    c.Addr1 = NullToStr(st.value(1));
    c.Addr2 = NullToStr(st.value(2));
    return c;
}

Statement SelectMonthTotals(Database& db, const QString& year, const QString& month, const QString& area,
                            const QString& first, const QString& last)
{
    // The reading is joined on the month as GetMeter takes it, in whole
    // numbers; the totals rows are chosen by the boxes' values as typed.
    QString sql = QStringLiteral(
        "SELECT TtoD.*,Deal.Rte AS Rte,Deal.Haisou AS Haisou,Deal.Namae AS Namae,Deal.NoSeikyu AS NoSeikyu,"
        "Dgd.ZenkaiMeter AS ZenkaiMeter,Dgd.KonkaiMeter AS KonkaiMeter,Dgd.Suu AS Suu "
        "FROM TtoD INNER JOIN Deal ON TtoD.Deal=Deal.Code "
        "LEFT JOIN Dgd ON Dgd.Deal=TtoD.Deal AND Dgd.Nendo=? AND Dgd.Getudo=? "
        "WHERE TtoD.Nendo=? AND TtoD.Getudo=?");
    std::vector<Value> params{static_cast<std::int32_t>(NumVal(year)), static_cast<std::int32_t>(NumVal(month)),
                              NumVal(year), NumVal(month)};
    if (NumVal(first) > 0) {
        sql += QStringLiteral(" AND TtoD.Deal>=?");
        params.emplace_back(NumVal(first));
    }
    if (NumVal(last) > 0) {
        sql += QStringLiteral(" AND TtoD.Deal<=?");
        params.emplace_back(NumVal(last));
    }
    if (NumVal(area) > 0) {
        sql += QStringLiteral(" AND Deal.Rte=?");
        params.emplace_back(NumVal(area));
    }
    sql += QStringLiteral(" ORDER BY Deal.Rte,Deal.Haisou,Deal.Code");
    Statement st = db.prepare(sql);
    for (size_t i = 0; i < params.size(); ++i) st.bind(static_cast<int>(i) + 1, params[i]);
    return st;
}

TtoDRow TtoDRowOf(const Statement& st)
{
    return MonthTotalsColumns(st).totals(st);
}

MonthTotalsColumns::MonthTotalsColumns(const Statement& st)
{
    const auto at = [&](const char* name) {
        const int i = st.columnIndex(QString::fromLatin1(name));
        if (i < 0) throw DbError(1, QStringLiteral("no such column: ") + QString::fromLatin1(name));
        return i;
    };
    deal = at("Deal");
    namae = at("Namae");
    noSeikyu = at("NoSeikyu");
    zenkai = at("ZenkaiGaku");
    gGaku = at("GGaku");
    uGaku = at("UGaku");
    gaku = at("Gaku");
    nGaku = at("NGaku");
    zenkaiMeter = at("ZenkaiMeter");
    konkaiMeter = at("KonkaiMeter");
    suu = at("Suu");
}

TtoDRow MonthTotalsColumns::totals(const Statement& st) const
{
    TtoDRow r;
    r.exists = true;
    r.ZenkaiGaku = st.value(zenkai).toCurrency();  // Null reads as 0
    r.GGaku = st.value(gGaku).toCurrency();
    r.UGaku = st.value(uGaku).toCurrency();
    r.Gaku = st.value(gaku).toCurrency();
    r.NGaku = st.value(nGaku).toCurrency();
    return r;
}

MeterOfMonth MonthTotalsColumns::meter(const Statement& st) const
{
    return {st.value(zenkaiMeter).toCurrency(), st.value(konkaiMeter).toCurrency(), st.value(suu).toCurrency()};
}

void AddTo(TtoDRow& sum, const TtoDRow& row)
{
    sum.ZenkaiGaku += row.ZenkaiGaku;
    sum.GGaku += row.GGaku;
    sum.UGaku += row.UGaku;
    sum.Gaku += row.Gaku;
    sum.NGaku += row.NGaku;
}

QString MonthDayText(const QString& dateText)
{
    const QStringList p = dateText.split(u'/');
    if (p.size() != 3) return {};
    bool ok[3] = {};
    const int y = p[0].toInt(&ok[0]), m = p[1].toInt(&ok[1]), d = p[2].toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || y < 100 || y > 9999) return {};
    const QDate date(y, m, d);
    return date.isValid() ? date.toString(QStringLiteral("MM/dd")) : QString();
}

}  // namespace kavro
