#pragma once
// The memo calculator's arithmetic. Only numbers, + - * / \ Mod ^,
// parentheses and signs are understood, with the precedence and results of
// the script evaluator the calculator used to call; nothing is ever run.
#include "platform/Currency.h"

#include <QString>
#include <optional>

namespace kavro {

// The value of an arithmetic expression, nullopt when the text is not one
// or its evaluation fails (division by zero, overflow, an invalid power).
//   ^      power, left to right, tighter than a sign (-2^2 is -4)
//   - +    signs
//   * /    / gives a fraction
//   \      integer division of the operands rounded half to even
//   Mod    remainder of the rounded operands, with the dividend's sign
//   + -
std::optional<double> EvaluateArithmetic(const QString& expression);

// The evaluation of the calculator: the last line of the text, trimmed,
// is written back to `expression` and evaluated to money (four decimals,
// half to even). An empty line and every failure give 0.
Currency dentaku(QString& expression);

// Enter in the memo: the last line's value when the memo holds any of
// "*", "+", "-", "/"; 0 otherwise.
Currency MemoAnswer(const QString& memo);

// The answer format for the selected decimals (index 0..3 of the list).
QString AnswerFormat(int decimalsIndex);
// The answer text; "" when no decimals are selected (index outside 0..3).
QString FormatAnswerText(Currency value, int decimalsIndex);
// The shown answer formatted again for newly selected decimals: the shown
// (already rounded) number, not the exact result. A blank answer stays.
QString ReformatAnswer(const QString& shown, int decimalsIndex);

}  // namespace kavro
