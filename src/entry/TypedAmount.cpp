#include "entry/TypedAmount.h"

#include "platform/Text.h"
#include "shell/Utility.h"

namespace kavro {

namespace {

// The typed text as the message quotes it: trimmed, and a pasted page cut short.
QString quoted(const QString& text)
{
    const QString t = TrimBlanks(text);
    return t.size() > 30 ? t.left(30) + QStringLiteral("…") : t;
}

}  // namespace

QString TooLargeMessage(const QString& box, const QString& text)
{
    return QStringLiteral("%1「%2」は大きすぎて保存できません。").arg(box, quoted(text));
}

QString NoDigitMessage(const QString& box, const QString& text)
{
    return QStringLiteral("%1「%2」は数字で入れてください。").arg(box, quoted(text));
}

TypedAmount ReadTypedAmount(const QString& box, const QString& text)
{
    if (HasNoDigit(text)) return {Currency(), NoDigitMessage(box, text)};
    const std::optional<Currency> v = ToCurChecked(text);
    if (!v) return {Currency(), TooLargeMessage(box, text)};
    return {*v, QString()};
}

}  // namespace kavro
