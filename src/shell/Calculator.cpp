/*
 * Turns the text of an arithmetic expression into a double, and a memo's last line into money and
 * display text. The parser has a method for each precedence level; each calls the next tighter one
 * for its operands and folds them left to right, and a single position in the text moves forward
 * through them all. Any fault unwinds as an exception to EvaluateArithmetic, which makes it
 * nullopt; dentaku then turns that into a default Currency.
 */
#include "shell/Calculator.h"
#include "platform/Text.h"

#include "shell/Utility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavro {

namespace {

// Carries no detail, since EvaluateArithmetic catches it and tells its callers only that there is
// no value.
struct EvalError {};

// Recursive descent over the text; throws EvalError at the first fault.
class Parser {
public:
    explicit Parser(const QString& s) : s_(s) {}

    double parse()
    {
        // Stopping early is not a success: "2 3" parses as 2 and is then refused because text
        // remains.
        const double v = additive();
        skipBlanks();
        if (pos_ != s_.size()) throw EvalError{};
        return v;
    }

private:
    // Held by reference, so the text must outlive the parser; the temporary in EvaluateArithmetic
    // meets this.
    const QString& s_;
    qsizetype pos_ = 0;

    void skipBlanks()
    {
        while (pos_ < s_.size() && (s_[pos_] == u' ' || s_[pos_] == u'\t')) ++pos_;
    }
    bool eat(QChar c)
    {
        // Blanks stay skipped even when c does not match, which is harmless because every token
        // skips them anyway.
        skipBlanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    static bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
    // "Mod" as a whole word; any other word is no arithmetic.
    bool eatMod()
    {
        skipBlanks();
        if (pos_ + 3 > s_.size() || s_.mid(pos_, 3).compare(QLatin1String("mod"), Qt::CaseInsensitive) != 0) return false;
        // The character after the word decides, so "7 Mod 4" matches but "7 Mod4" does not.
        if (pos_ + 3 < s_.size()) {
            const QChar n = s_[pos_ + 3];
            if (isAsciiLetter(n) || n.isDigit() || n == u'_') return false;
        }
        pos_ += 3;
        return true;
    }

    static double checked(double v)
    {
        // Catches overflow to infinity as well as NaN, so no later step computes with either.
        if (!std::isfinite(v)) throw EvalError{};
        return v;
    }
    // Operands of \ and Mod are rounded half to even to a 32-bit integer.
    static std::int64_t toLong(double v)
    {
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        const double r = std::nearbyint(v);  // the default rounding mode is half to even
        if (r < -2147483648.0 || r > 2147483647.0) throw EvalError{};
        return static_cast<std::int64_t>(r);
    }

    double additive()
    {
        double v = modulo();
        for (;;) {
            if (eat(u'+')) v = checked(v + modulo());
            else if (eat(u'-')) v = checked(v - modulo());
            else return v;
        }
    }
    double modulo()
    {
        double v = intDivision();
        while (eatMod()) {
            // Both operands are rounded before the remainder: 7.5 Mod 5 is 8 Mod 5, which is 3.
            // The 64-bit type also keeps -2147483648 with -1 from overflowing.
            const std::int64_t a = toLong(v), b = toLong(intDivision());
            if (b == 0) throw EvalError{};
            v = static_cast<double>(a % b);
        }
        return v;
    }
    double intDivision()
    {
        double v = multiplicative();
        while (eat(u'\\')) {
            const std::int64_t a = toLong(v), b = toLong(multiplicative());
            if (b == 0) throw EvalError{};
            v = static_cast<double>(a / b);
        }
        return v;
    }
    double multiplicative()
    {
        double v = unary();
        for (;;) {
            if (eat(u'*')) {
                v = checked(v * unary());
            } else if (eat(u'/')) {
                const double d = unary();
                if (d == 0) throw EvalError{};
                v = checked(v / d);
            } else {
                return v;
            }
        }
    }
    double unary()
    {
        // Calls itself so that signs can be stacked, and reaches power() only after them, which is
        // why the minus applies to the finished power.
        if (eat(u'-')) return -unary();
        if (eat(u'+')) return unary();
        return power();
    }
    double power()
    {
        double v = primary();
        // The loop makes powers group from the left: 2^3^2 is 8^2, or 64, not 2^9.
        while (eat(u'^')) {
            // The exponent may carry its own sign (2^-1), but no further power.
            int sign = 1;
            for (;;) {
                if (eat(u'-')) sign = -sign;
                else if (!eat(u'+')) break;
            }
            const double e = sign * primary();
            // Zero to a negative power is refused here; a negative base with a fractional exponent
            // yields NaN, which checked() refuses.
            if (v == 0 && e < 0) throw EvalError{};
            v = checked(std::pow(v, e));
        }
        return v;
    }
    double primary()
    {
        if (eat(u'(')) {
            // Starts again at the loosest level, so parentheses may hold a whole expression.
            const double v = additive();
            if (!eat(u')')) throw EvalError{};
            return v;
        }
        return number();
    }
    double number()
    {
        skipBlanks();
        const qsizetype start = pos_;
        qsizetype digits = 0;
        while (pos_ < s_.size() && s_[pos_] >= u'0' && s_[pos_] <= u'9') ++pos_, ++digits;
        if (pos_ < s_.size() && s_[pos_] == u'.') {
            ++pos_;
            while (pos_ < s_.size() && s_[pos_] >= u'0' && s_[pos_] <= u'9') ++pos_, ++digits;
        }
        // Digits are counted on both sides of the point, so ".5" gets through but a lone "."
        // fails.
        if (digits == 0) throw EvalError{};
        if (pos_ < s_.size() && (s_[pos_] == u'e' || s_[pos_] == u'E')) {
            // The exponent is scanned with its own index, and pos_ moves only once at least one
            // digit is found; "1e+" is a fault.
            qsizetype p = pos_ + 1;
            if (p < s_.size() && (s_[p] == u'+' || s_[p] == u'-')) ++p;
            const qsizetype expStart = p;
            while (p < s_.size() && s_[p] >= u'0' && s_[p] <= u'9') ++p;
            if (p == expStart) throw EvalError{};
            pos_ = p;
        }
        // A number glued to a word ("5x") is no arithmetic.
        if (pos_ < s_.size() && (isAsciiLetter(s_[pos_]) || s_[pos_] == u'_')) throw EvalError{};
        bool ok = false;
        const double v = s_.mid(start, pos_ - start).toDouble(&ok);
        if (!ok) throw EvalError{};
        return checked(v);
    }
};

}  // namespace

std::optional<double> EvaluateArithmetic(const QString& expression)
{
    try {
        return Parser(expression).parse();
    } catch (const EvalError&) {
        return std::nullopt;
    }
}

Currency dentaku(QString& expression)
{
    QString t = TrimBlanks(expression);
    // The memo's own line breaks are LF; a pasted text may bring CR LF or CR.
    const qsizetype lastBreak = std::max(t.lastIndexOf(u'\n'), t.lastIndexOf(u'\r'));
    if (lastBreak >= 0) t = t.mid(lastBreak + 1);
    t = TrimBlanks(t);
    // Written back before evaluation, so the caller gets the trimmed line even when it has no
    // value.
    expression = t;
    if (t.isEmpty()) return {};
    const std::optional<double> v = EvaluateArithmetic(t);
    if (!v) return {};
    return Currency::fromDouble(*v).value_or(Currency());
}

Currency MemoAnswer(const QString& memo)
{
    // A copy, because dentaku overwrites its argument and the memo must stay as it is.
    QString t = TrimBlanks(memo);
    // The operator may stand on any line of the memo, although only the last line is evaluated.
    for (QChar op : {u'*', u'+', u'-', u'/'})
        if (t.contains(op)) return dentaku(t);
    return {};
}

QString AnswerFormat(int decimalsIndex)
{
    static const char* const formats[] = {"###,###,###,###,##0", "###,###,###,###,##0.0", "###,###,###,###,##0.00",
                                          "###,###,###,###,##0.000"};
    // The index equals the number of decimals; the empty result tells FormatAnswerText that
    // nothing is selected.
    if (decimalsIndex < 0 || decimalsIndex > 3) return {};
    return QString::fromLatin1(formats[decimalsIndex]);
}

QString FormatAnswerText(Currency value, int decimalsIndex)
{
    const QString f = AnswerFormat(decimalsIndex);
    return f.isEmpty() ? QString() : FormatNumber(value, f);
}

QString ReformatAnswer(const QString& shown, int decimalsIndex)
{
    if (TrimBlanks(shown).isEmpty()) return shown;
    // Digits dropped earlier do not return: 1.25 shown as "1" becomes "1.000" at three decimals.
    const Currency v = Currency::fromDouble(NumVal(shown)).value_or(Currency());
    return FormatAnswerText(v, decimalsIndex);
}

}  // namespace kavro
