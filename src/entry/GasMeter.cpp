#include "entry/GasMeter.h"

#include "master/GasCharge.h"
#include "platform/Database.h"
#include "shell/Lookups.h"
#include "shell/dbAccess.h"

#include <limits>

namespace kavro {

GasRyokin PriceGasUsage(Database& db, std::int32_t deal, Currency usage)
{
    Statement st = db.prepare(QStringLiteral("SELECT TankaPtn FROM Deal WHERE Code=?"));
    st.bind(1, deal);
    if (!st.step()) return {};
    const std::int64_t ptn = NullToZero(st.value(0)).toInt64();
    // A stored number outside the column's 16-bit range names no pattern.
    if (ptn < std::numeric_limits<std::int16_t>::min() || ptn > std::numeric_limits<std::int16_t>::max()) return {};
    const std::optional<GasBand> band = FindGasBand(db, static_cast<std::int16_t>(ptn), usage);
    if (!band) return {};
    return {BandCharge(*band, usage), true};
}

Currency CalcGasRyokin(Database& db, std::int32_t deal, Currency usage)
{
    return PriceGasUsage(db, deal, usage).charge;
}

QString PrevMeterQuery(const QString& deal)
{
    // One seek into the customer's months (Dgd_DealMonth): the year bounds
    // the index range and the key keeps the month's own row out; months are
    // 1 to 12, so the index's order is the order of the key.
    return QStringLiteral("SELECT KonkaiMeter FROM Dgd WHERE Dgd.Deal=%1 AND Nendo<=:monthKey/100 "
                          "AND Nendo*100+Getudo<:monthKey ORDER BY Nendo DESC, Getudo DESC LIMIT 1")
        .arg(deal);
}

Currency GetPrevMeter(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal)
{
    Statement st = db.prepare(PrevMeterQuery(QStringLiteral("?")));
    st.bindAll({deal, MonthKey(year, month)});
    return st.step() ? st.value(0).toCurrency() : Currency();
}

MeterOfMonth GetMeter(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal)
{
    Statement st = db.prepare(QStringLiteral(
        "SELECT ZenkaiMeter, KonkaiMeter, Suu FROM Dgd WHERE Deal=? AND Nendo=? AND Getudo=?"));
    st.bindAll({deal, year, month});
    MeterOfMonth m;
    if (st.step()) {
        m.zenkai = st.value(0).toCurrency();
        m.konkai = st.value(1).toCurrency();
        m.suu = st.value(2).toCurrency();
    }
    return m;
}

void GetMeter(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, Currency& zenkai,
              Currency& konkai, Currency& suu)
{
    const MeterOfMonth m = GetMeter(db, year, month, deal);
    zenkai = m.zenkai;
    konkai = m.konkai;
    suu = m.suu;
}

bool IsNoSeikyu(Database& db, std::int32_t deal)
{
    Statement st = db.prepare(QStringLiteral("SELECT NoSeikyu FROM Deal WHERE Code=?"));
    st.bind(1, deal);
    if (!st.step()) return true;
    return NullToZero(st.value(0)).toInt64() == 1;
}

}  // namespace kavro
