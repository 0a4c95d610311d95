#pragma once
// The two lease fees kept as UserOP rows 2 (gas alarm) and 3 (ACU), in yen
// as plain numbers in text form.
#include "platform/Database.h"

#include <QString>

namespace kavro {

struct LeaseFeeTexts {
    QString alarm;  // ebox(0)
    QString acu;    // ebox(1)
};

// The box texts of the fees: thousands separators, decimals only when the
// fee has them, 0 as the empty text. A missing row gives `keep`'s text.
LeaseFeeTexts LoadLeaseFees(Database& db, const LeaseFeeTexts& keep = {});
// Writes both fees (the number each box reads; not a number is 0), adding
// a missing row; both in one transaction.
void SaveLeaseFees(Database& db, const LeaseFeeTexts& fees);

}  // namespace kavro
