#include "shell/Calculator.h"
#include "platform/Text.h"

#include "shell/Utility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavro {

namespace {

struct EvalError {};
// The exact evaluation cannot follow (a fractional power, a number or an
// intermediate beyond 128 bits): the double evaluation answers instead.
struct NotExact {};

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The arithmetic in doubles, as the script evaluator did it.
struct DoubleOps {
    using T = double;

    static double checked(double v)
    {
        if (!std::isfinite(v)) throw EvalError{};
        return v;
    }
    static T number(const QString& text)
    {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok) throw EvalError{};
        return checked(v);
    }
    static T fromLong(std::int64_t v) { return static_cast<double>(v); }
    static T add(T a, T b) { return checked(a + b); }
    static T sub(T a, T b) { return checked(a - b); }
    static T mul(T a, T b) { return checked(a * b); }
    static T div(T a, T b)
    {
        if (b == 0) throw EvalError{};
        return checked(a / b);
    }
    static T neg(T a) { return -a; }
    static T power(T base, T e)
    {
        if (base == 0 && e < 0) throw EvalError{};
        return checked(std::pow(base, e));
    }
    // Operands of \ and Mod are rounded half to even to a 32-bit integer.
    static std::int64_t toLong(T v)
    {
        const double r = std::nearbyint(v);  // the default rounding mode is half to even
        if (r < -2147483648.0 || r > 2147483647.0) throw EvalError{};
        return static_cast<std::int64_t>(r);
    }
};

// The same arithmetic on exact fractions, so that an amount up to the end
// of the currency range keeps every digit a double would lose.
struct ExactOps {
    struct T {
        __int128 num = 0;
        __int128 den = 1;  // above 0, and the fraction in lowest terms
    };

    static __int128 add128(__int128 a, __int128 b)
    {
        __int128 r;
        if (__builtin_add_overflow(a, b, &r)) throw NotExact{};
        return r;
    }
    static __int128 mul128(__int128 a, __int128 b)
    {
        __int128 r;
        if (__builtin_mul_overflow(a, b, &r)) throw NotExact{};
        return r;
    }
    static T reduced(__int128 num, __int128 den)
    {
        if (den < 0) {
            num = mul128(num, -1);
            den = mul128(den, -1);
        }
        __int128 a = num < 0 ? -num : num, b = den;
        while (b != 0) {
            const __int128 t = a % b;
            a = b;
            b = t;
        }
        if (a > 1) {
            num /= a;
            den /= a;
        }
        return {num, den};
    }
    static T number(const QString& text)
    {
        __int128 num = 0, den = 1;
        qsizetype i = 0;
        bool point = false;
        for (; i < text.size() && text[i] != u'e' && text[i] != u'E'; ++i) {
            if (text[i] == u'.') {
                point = true;
                continue;
            }
            num = add128(mul128(num, 10), text[i].unicode() - u'0');
            if (point) den = mul128(den, 10);
        }
        if (i < text.size()) {
            bool ok = false;
            const int e = text.mid(i + 1).toInt(&ok);
            if (!ok || e > 38 || e < -38) throw NotExact{};
            __int128& scaled = e < 0 ? den : num;
            for (int k = 0; k < (e < 0 ? -e : e); ++k) scaled = mul128(scaled, 10);
        }
        return reduced(num, den);
    }
    static T fromLong(std::int64_t v) { return {v, 1}; }
    static T add(T a, T b) { return reduced(add128(mul128(a.num, b.den), mul128(b.num, a.den)), mul128(a.den, b.den)); }
    static T neg(T a) { return {mul128(a.num, -1), a.den}; }
    static T sub(T a, T b) { return add(a, neg(b)); }
    static T mul(T a, T b) { return reduced(mul128(a.num, b.num), mul128(a.den, b.den)); }
    static T div(T a, T b)
    {
        if (b.num == 0) throw EvalError{};
        return reduced(mul128(a.num, b.den), mul128(a.den, b.num));
    }
    static T power(T base, T e)
    {
        if (e.den != 1 || e.num > 128 || e.num < -128) throw NotExact{};
        if (base.num == 0 && e.num < 0) throw EvalError{};
        T r{1, 1};
        for (__int128 k = 0; k < (e.num < 0 ? -e.num : e.num); ++k) r = mul(r, base);
        return e.num < 0 ? div(T{1, 1}, r) : r;
    }
    static std::int64_t toLong(T v)
    {
        // Half to even, as the double evaluation rounds.
        __int128 q = v.num / v.den;
        const __int128 rem = v.num % v.den;
        const __int128 twice = mul128(rem < 0 ? -rem : rem, 2);
        if (twice > v.den || (twice == v.den && q % 2 != 0)) q += v.num < 0 ? -1 : 1;
        if (q < -2147483648LL || q > 2147483647LL) throw EvalError{};
        return static_cast<std::int64_t>(q);
    }
};

// Recursive descent over the text; throws EvalError at the first fault.
template <class Ops>
class Parser {
public:
    using T = typename Ops::T;
    explicit Parser(const QString& s) : s_(s) {}

    T parse()
    {
        const T v = additive();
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

    T additive()
    {
        T v = modulo();
        for (;;) {
            if (eat(u'+')) v = Ops::add(v, modulo());
            else if (eat(u'-')) v = Ops::sub(v, modulo());
            else return v;
        }
    }
    T modulo()
    {
        T v = intDivision();
        while (eatMod()) {
            const std::int64_t a = Ops::toLong(v), b = Ops::toLong(intDivision());
            if (b == 0) throw EvalError{};
            v = Ops::fromLong(a % b);
        }
        return v;
    }
    T intDivision()
    {
        T v = multiplicative();
        while (eat(u'\\')) {
            const std::int64_t a = Ops::toLong(v), b = Ops::toLong(multiplicative());
            if (b == 0) throw EvalError{};
            v = Ops::fromLong(a / b);
        }
        return v;
    }
    T multiplicative()
    {
        T v = unary();
        for (;;) {
            if (eat(u'*')) v = Ops::mul(v, unary());
            else if (eat(u'/')) v = Ops::div(v, unary());
            else return v;
        }
    }
    T unary()
    {
        if (eat(u'-')) return Ops::neg(unary());
        if (eat(u'+')) return unary();
        return power();
    }
    T power()
    {
        T v = primary();
        while (eat(u'^')) {
            // The exponent may carry its own sign (2^-1), but no further power.
            bool negative = false;
            for (;;) {
                if (eat(u'-')) negative = !negative;
                else if (!eat(u'+')) break;
            }
            const T e = primary();
            v = Ops::power(v, negative ? Ops::neg(e) : e);
        }
        return v;
    }
    T primary()
    {
        if (eat(u'(')) {
            const T v = additive();
            if (!eat(u')')) throw EvalError{};
            return v;
        }
        return number();
    }
    T number()
    {
        skipBlanks();
        const qsizetype start = pos_;
        qsizetype digits = 0;
        while (pos_ < s_.size() && isAsciiDigit(s_[pos_])) ++pos_, ++digits;
        if (pos_ < s_.size() && s_[pos_] == u'.') {
            ++pos_;
            while (pos_ < s_.size() && isAsciiDigit(s_[pos_])) ++pos_, ++digits;
        }
        if (digits == 0) throw EvalError{};
        if (pos_ < s_.size() && (s_[pos_] == u'e' || s_[pos_] == u'E')) {
            qsizetype p = pos_ + 1;
            if (p < s_.size() && (s_[p] == u'+' || s_[p] == u'-')) ++p;
            const qsizetype expStart = p;
            while (p < s_.size() && isAsciiDigit(s_[p])) ++p;
            if (p == expStart) throw EvalError{};
            pos_ = p;
        }
        // A number glued to a word ("5x") is no arithmetic.
        if (pos_ < s_.size() && (isAsciiLetter(s_[pos_]) || s_[pos_] == u'_')) throw EvalError{};
        return Ops::number(s_.mid(start, pos_ - start));
    }
};

// The value as money: exact when the exact evaluation could follow the
// expression, else from the double; nullopt for an error or a value beyond
// the currency's range.
std::optional<Currency> evaluateToCurrency(const QString& expression)
{
    try {
        const ExactOps::T v = Parser<ExactOps>(expression).parse();
        __int128 scaled;
        if (!__builtin_mul_overflow(v.num, static_cast<__int128>(Currency::Scale), &scaled))
            return Currency::fromRaw(divideRounded(scaled, v.den, Rounding::HalfEven));
        // A numerator that large is far beyond the range.
        return std::nullopt;
    } catch (const EvalError&) {
        return std::nullopt;
    } catch (const CurrencyOverflow&) {
        return std::nullopt;
    } catch (const NotExact&) {
    }
    const std::optional<double> d = EvaluateArithmetic(expression);
    if (!d) return std::nullopt;
    return Currency::fromDouble(*d);
}

}  // namespace

std::optional<double> EvaluateArithmetic(const QString& expression)
{
    try {
        return Parser<DoubleOps>(expression).parse();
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
    expression = t;
    if (t.isEmpty()) return {};
    return evaluateToCurrency(t).value_or(Currency());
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
    // Read exactly, digit for digit: a double would change the last digits
    // of a large answer. A shown number beyond the range (rounded up past
    // its end) answers 0, as any failure does.
    return FormatAnswerText(ToCur(shown), decimalsIndex);
}

}  // namespace kavro
