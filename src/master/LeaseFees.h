#pragma once
// The two lease fees kept as UserOP rows 2 (gas alarm) and 3 (ACU), in yen
// as plain numbers in text form.
#include "platform/Database.h"

#include "platform/Currency.h"

#include <QString>

namespace kavro {

struct LeaseFeeTexts {
    QString alarm;  // ebox(0)
    QString acu;    // ebox(1)
};

// The box texts of the fees: thousands separators, a fee with a fraction
// rounded to the whole yen the billing run charges (ReadLeaseFeeYen), 0 as
// the empty text. A missing row gives `keep`'s text.
LeaseFeeTexts LoadLeaseFees(Database& db, const LeaseFeeTexts& keep = {});
// Writes both fees (the number each box reads; not a number is 0), adding
// a missing row; both in one transaction. A fee beyond the currency's range
// is refused with a message naming its box, and nothing is written: false,
// with that box's index (0 or 1) in `refusedBox`.
bool SaveLeaseFees(Database& db, const LeaseFeeTexts& fees, int* refusedBox = nullptr);

// The fees as the billing run charges them: the number each row's text
// reads as (digits, "." and "-" only: "1,200" and "1200円" are 1200),
// rounded half to even to whole yen; a missing row is 0. Held in 64 bits:
// the fee boxes take five digits.
struct LeaseFeeYen {
    Currency alarm;  // row 2
    Currency acu;    // row 3
};
LeaseFeeYen ReadLeaseFeeYen(Database& db);

}  // namespace kavro
