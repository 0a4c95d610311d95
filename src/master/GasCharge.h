#pragma once
// The gas charge of a metered usage under a rate pattern. The rate screen's
// price chart and the meter readings both price through BandCharge, so a
// chart can never show another amount than the bill charges.
#include "platform/Currency.h"

#include <cstdint>
#include <optional>

namespace kavro {

class Database;

// One row of GasKeisan: the charge is Kihon at usage St and grows by Tanka
// per unit of usage up to Ed.
struct GasBand {
    std::int16_t St = 0;
    std::int16_t Ed = 0;
    Currency Kihon;
    Currency Tanka;
};

// Whether the band prices the usage. Usage has one decimal while the limits
// are whole numbers, so a band covers the whole usages St to Ed with their
// tenths: St <= Int(usage) <= Ed. (Comparing the bare usage with Ed would
// leave 10.5 between the bands 0-10 and 11-20 uncharged.)
bool BandCovers(const GasBand& band, Currency usage);

// Kihon + Int((usage - St) x Tanka), Int rounding down (the fraction of a yen
// of the variable part is dropped, never rounded up; Kihon is added as it
// stands). 0 when the band does not cover the usage.
Currency BandCharge(const GasBand& band, Currency usage);

// The band of pattern `ptn` that prices the usage: of several covering bands
// the one with the lowest St (then Ed). nullopt when none covers it.
std::optional<GasBand> FindGasBand(Database& db, std::int16_t ptn, Currency usage);

// The charge of a usage under pattern `ptn`; 0 when no band covers it (also
// for a pattern without bands). This is what a meter reading is billed.
Currency GasChargeOfPattern(Database& db, std::int16_t ptn, Currency usage);

}  // namespace kavro
