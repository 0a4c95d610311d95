#pragma once
// An amount shown in an entry box so that reading the box back gives the
// same amount: thousands separators on the whole part, and the decimals
// only when the amount has a fraction. Zero is the empty text.
#include "platform/Currency.h"

#include <QString>
#include <optional>

namespace kavro {

QString AmountText(Currency v);

// A typed amount read as ToCur reads it ("1,500" is 1500, an empty box 0),
// but refused (nullopt) when the number characters do not make one plain
// number, the amount lies beyond the currency's range, or the text holds
// no digit at all ("abc"): such a text is never cut, clamped or read as
// another amount.
std::optional<Currency> CheckedAmount(const QString& typed);

}  // namespace kavro
