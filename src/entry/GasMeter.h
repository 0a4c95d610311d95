#pragma once
// The gas charge of a customer's usage and the customer's meter readings as
// the daily entry, the invoices and the billing list read them. Plain
// look-ups on the database: no widgets, no state, every value bound, a
// missing row answered as 0 (or, for IsNoSeikyu, as "no invoice").
//
// The charge is priced by master/GasCharge, the one charge function of the
// system (the rate screen's chart prices through it too): a band covers a
// usage when St <= Int(usage) <= Ed, so 10.5 between the bands 0-10 and
// 11-20 is priced by 0-10.
#include "platform/Currency.h"
#include "platform/Database.h"

#include <cstdint>

namespace kavro {

// A usage priced under the customer's rate pattern. `priced` is false when
// no band covers the usage: the customer does not exist, the pattern has
// no band there (above the last band, a gap, a negative usage) or no bands
// at all; the charge is 0 then.
struct GasRyokin {
    Currency charge;
    bool priced = false;
};
GasRyokin PriceGasUsage(Database& db, std::int32_t deal, Currency usage);

// The gas charge of the usage: Kihon + Int((usage - St) x Tanka) of the
// band of the customer's pattern (Deal.TankaPtn, Null read as pattern 0)
// that covers it; 0 when none does.
Currency CalcGasRyokin(Database& db, std::int32_t deal, Currency usage);

// KonkaiMeter of the customer's latest reading before year/month, however
// many months back; 0 when there is none (or it is Null).
Currency GetPrevMeter(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal);

// The query of GetPrevMeter with the customer given by `deal`, a "?" or a
// column of an outer query (always text of ours); the month key
// (MonthKey) is its one parameter after that (":monthKey", used twice).
QString PrevMeterQuery(const QString& deal);

// The customer's readings of one month (Null read as 0); all three 0 when
// the month has no row. The exchange readings are not returned.
struct MeterOfMonth {
    Currency zenkai;  // ZenkaiMeter, the previous reading
    Currency konkai;  // KonkaiMeter, the current reading
    Currency suu;     // Suu, the usage
};
MeterOfMonth GetMeter(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal);
void GetMeter(Database& db, std::int32_t year, std::int32_t month, std::int32_t deal, Currency& zenkai,
              Currency& konkai, Currency& suu);

// True when the customer wants no invoice (NoSeikyu = 1) or does not exist;
// a Null flag is 0.
bool IsNoSeikyu(Database& db, std::int32_t deal);

}  // namespace kavro
