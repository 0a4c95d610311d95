#pragma once
// Money: a 64-bit count of ten-thousandths of a yen, exact in addition and
// subtraction. Every rounding names its rule; no double ever holds an amount.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace kavro {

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
    static constexpr Currency fromYen(std::int64_t yen) { return fromRaw(yen * Scale); }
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
    Currency times(std::int64_t n) const { return fromRaw(raw_ * n); }

    // For display and for arithmetic that the screens do in floating point
    // (never for sums).
    double toDouble() const { return static_cast<double>(raw_) / Scale; }

    // Shortest plain decimal form: "1234", "-12.5", "0.5".
    QString toString() const;

    constexpr bool isZero() const { return raw_ == 0; }

    constexpr Currency operator-() const { return fromRaw(-raw_); }
    constexpr Currency operator+(Currency o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Currency operator-(Currency o) const { return fromRaw(raw_ - o.raw_); }
    Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
    Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t raw_ = 0;
};

// Divides a by b (b > 0 or < 0), rounding the quotient by the rule.
std::int64_t divideRounded(__int128 a, __int128 b, Rounding r);

}  // namespace kavro
