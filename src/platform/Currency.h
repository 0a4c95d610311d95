#pragma once
// Money: a 64-bit count of ten-thousandths of a yen, exact in addition and
// subtraction. Every rounding names its rule; no double ever holds an amount.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace kavro {

// An amount beyond the range of Currency: thrown by its arithmetic instead of
// a wrapped value. It reaches the one handler of screen actions, which shows
// it; the Transaction it passes on its way is rolled back.
class CurrencyOverflow : public std::overflow_error {
public:
    CurrencyOverflow();
};

enum class Rounding {
    HalfEven,          // banker's rounding, as the old currency conversion did
    HalfAwayFromZero,  // as the number formatting rounds
    Floor,             // toward minus infinity (Int)
    Truncate,          // toward zero (Fix)
};

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.raw_ = raw; return c; }
    static constexpr Currency fromYen(std::int64_t yen) { return fromRaw(checkedMul(yen, Scale)); }
    // Plain decimal text ("-1234.5", ".5"); more than four decimals are rounded
    // half to even. nullopt for anything else or when out of range.
    static std::optional<Currency> parse(const QString& text);
    // A double converted at the edge (a typed number read by NumVal): rounded to
    // four decimals half to even. nullopt when it does not fit.
    static std::optional<Currency> fromDouble(double v);

    constexpr std::int64_t raw() const { return raw_; }

    // Rounded to whole yen by the rule given.
    std::int64_t toYen(Rounding r) const;
    // Rounded to `decimals` places (0..4) by the rule given.
    Currency rounded(int decimals, Rounding r) const;
    // Product with another amount (a usage times a unit price), rounded back
    // to four decimals by the rule given.
    Currency times(Currency other, Rounding r = Rounding::HalfEven) const;
    Currency times(std::int64_t n) const { return fromRaw(checkedMul(raw_, n)); }

    // For display and for arithmetic that the screens do in floating point
    // (never for sums).
    double toDouble() const { return static_cast<double>(raw_) / Scale; }

    // Shortest plain decimal form: "1234", "-12.5", "0.5".
    QString toString() const;

    constexpr bool isZero() const { return raw_ == 0; }

    // Every operation that can leave the range throws CurrencyOverflow.
    constexpr Currency operator-() const { return fromRaw(checkedSub(0, raw_)); }
    constexpr Currency operator+(Currency o) const { return fromRaw(checkedAdd(raw_, o.raw_)); }
    constexpr Currency operator-(Currency o) const { return fromRaw(checkedSub(raw_, o.raw_)); }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency&) const = default;

    static constexpr Currency max() { return fromRaw(INT64_MAX); }
    static constexpr Currency min() { return fromRaw(INT64_MIN); }

private:
    [[noreturn]] static void overflow();
    static constexpr std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r)) overflow();
        return r;
    }
    static constexpr std::int64_t checkedSub(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r)) overflow();
        return r;
    }
    static constexpr std::int64_t checkedMul(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r)) overflow();
        return r;
    }

    std::int64_t raw_ = 0;
};

// Divides a by b (b > 0 or < 0), rounding the quotient by the rule;
// CurrencyOverflow when the quotient does not fit 64 bits.
std::int64_t divideRounded(__int128 a, __int128 b, Rounding r);

}  // namespace kavro
