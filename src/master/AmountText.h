#pragma once
// An amount shown in an entry box so that reading the box back gives the
// same amount: thousands separators on the whole part, and the decimals
// only when the amount has a fraction. Zero is the empty text.
#include "platform/Currency.h"

#include <QString>

namespace kavro {

QString AmountText(Currency v);

}  // namespace kavro
