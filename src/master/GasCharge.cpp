#include "master/GasCharge.h"

#include "platform/Database.h"

namespace kavro {

bool BandCovers(const GasBand& band, Currency usage)
{
    const std::int64_t whole = usage.toYen(Rounding::Floor);
    return band.St <= whole && whole <= band.Ed;
}

Currency BandCharge(const GasBand& band, Currency usage)
{
    if (!BandCovers(band, usage)) return Currency();
    const Currency d = usage - Currency::fromYen(band.St);
    // Floor at four places and then to yen: together the floor of the exact product.
    const Currency x = d.times(band.Tanka, Rounding::Floor);
    return band.Kihon + Currency::fromYen(x.toYen(Rounding::Floor));
}

std::optional<GasBand> FindGasBand(Database& db, std::int16_t ptn, Currency usage)
{
    const std::int64_t whole = usage.toYen(Rounding::Floor);
    Statement st = db.prepare(QStringLiteral("SELECT St, Ed, Kihon, Tanka FROM GasKeisan"
                                             " WHERE Ptn=? AND St<=? AND Ed>=? ORDER BY St, Ed"));
    st.bindAll({static_cast<int>(ptn), static_cast<long long>(whole), static_cast<long long>(whole)});
    if (!st.step()) return std::nullopt;
    GasBand b;
    b.St = static_cast<std::int16_t>(st.value(0).toInt64());
    b.Ed = static_cast<std::int16_t>(st.value(1).toInt64());
    b.Kihon = st.value(2).toCurrency();
    b.Tanka = st.value(3).toCurrency();
    return b;
}

Currency GasChargeOfPattern(Database& db, std::int16_t ptn, Currency usage)
{
    const std::optional<GasBand> band = FindGasBand(db, ptn, usage);
    return band ? BandCharge(*band, usage) : Currency();
}

}  // namespace kavro
