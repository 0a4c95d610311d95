/*
 * Formats amounts for entry boxes and reads typed amounts back, refusing texts that give no exact
 * amount.
 */
#include "master/AmountText.h"

#include "shell/Utility.h"

namespace kavro {

QString AmountText(Currency v)
{
    if (v.isZero()) return QString();
    QString plain = v.toString();  // "-1234.5"
    QString sign;
    if (plain.startsWith(u'-')) {
        sign = QStringLiteral("-");
        plain.remove(0, 1);
    }
    QString whole = plain.section(u'.', 0, 0);
    const QString fraction = plain.section(u'.', 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    // Working from the right keeps the remaining positions valid: "1234567" gets commas at 4, then
    // 1. Stopping above 0 keeps "123" from becoming ",123".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    return sign + whole + (fraction.isEmpty() ? QString() : QStringLiteral(".") + fraction);
}

std::optional<Currency> CheckedAmount(const QString& typed)
{
    // A lone "-" or "." reads 0, as NumVal reads it.
    if (!Currency::parse(NumText(typed)) && NumVal(typed) != 0) return std::nullopt;
    return ToCur(typed);
}

}  // namespace kavro
