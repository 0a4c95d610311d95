#pragma once
// A number typed into a box or cell of the entry screens, read for storing:
// the amount ToCur reads (NumVal's number, exactly), or the message that
// refuses it, naming the box. Refused are a number beyond the currency's
// range, which no column holds, and a text without any digit ("abc", an
// unconverted "１２３"), which would otherwise be stored as 0 or drop its line
// while the save reports success. An empty box reads 0.
#include "platform/Currency.h"

#include <QString>

namespace kavro {

struct TypedAmount {
    Currency value;
    QString refusal;  // empty when the value may be stored
};

// `box` names the box in the message ("3行目の金額").
TypedAmount ReadTypedAmount(const QString& box, const QString& text);

// "3行目の金額「12345678901234567890」は大きすぎて保存できません。"
QString TooLargeMessage(const QString& box, const QString& text);
// "3行目の金額「abc」は数字で入れてください。"
QString NoDigitMessage(const QString& box, const QString& text);

}  // namespace kavro
