#include "platform/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kavro;

TEST(Currency, RoundingRulesOnBothSigns)
{
    struct Case { const char* text; Rounding r; long long yen; };
    const Case cases[] = {
        {"2.5", Rounding::HalfEven, 2},          {"3.5", Rounding::HalfEven, 4},
        {"-2.5", Rounding::HalfEven, -2},        {"-3.5", Rounding::HalfEven, -4},
        {"2.5", Rounding::HalfAwayFromZero, 3},  {"-2.5", Rounding::HalfAwayFromZero, -3},
        {"2.7", Rounding::Floor, 2},             {"-2.1", Rounding::Floor, -3},
        {"2.7", Rounding::Truncate, 2},          {"-2.7", Rounding::Truncate, -2},
        {"-0.0001", Rounding::Floor, -1},        {"1234.4999", Rounding::HalfAwayFromZero, 1234},
    };
    for (const Case& c : cases) {
        auto v = Currency::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(v->toYen(c.r), c.yen) << c.text << " rule " << int(c.r);
    }
}

TEST(Currency, ParseAndPrintAreExact)
{
    EXPECT_EQ(Currency::parse(QStringLiteral("1234.5"))->raw(), 12345000);
    EXPECT_EQ(Currency::parse(QStringLiteral(".5"))->raw(), 5000);
    EXPECT_EQ(Currency::parse(QStringLiteral("-0.00005"))->raw(), 0);   // half to even
    EXPECT_EQ(Currency::parse(QStringLiteral("0.00015"))->raw(), 2);
    EXPECT_FALSE(Currency::parse(QStringLiteral("1,234")));
    EXPECT_FALSE(Currency::parse(QStringLiteral("-")));
    EXPECT_FALSE(Currency::parse(QStringLiteral("99999999999999999999")));
    EXPECT_EQ(Currency::fromRaw(-5000).toString(), QStringLiteral("-0.5"));
    EXPECT_EQ(Currency::fromYen(1500).toString(), QStringLiteral("1500"));
    // 0.1 + 0.2 is 0.3 exactly, unlike a double.
    EXPECT_EQ(*Currency::parse(QStringLiteral("0.1")) + *Currency::parse(QStringLiteral("0.2")),
              *Currency::parse(QStringLiteral("0.3")));
    EXPECT_EQ(Currency::fromDouble(0.1)->raw(), 1000);
}

TEST(Currency, ProductRoundsBackToFourDecimals)
{
    const Currency usage = *Currency::parse(QStringLiteral("12.3"));
    const Currency price = *Currency::parse(QStringLiteral("456.78"));
    EXPECT_EQ(usage.times(price).toString(), QStringLiteral("5618.394"));
    EXPECT_EQ(usage.times(price).toYen(Rounding::Floor), 5618);
    EXPECT_EQ((-usage).times(price).toYen(Rounding::Floor), -5619);
}

TEST(Currency, ArithmeticBeyondTheRangeIsAnErrorNeverAWrappedValue)
{
    const Currency max = Currency::max(), min = Currency::min();
    const Currency tiny = Currency::fromRaw(1), yen = Currency::fromYen(1);
    // The ends themselves are reached exactly.
    EXPECT_EQ((max - tiny + tiny).raw(), INT64_MAX);
    EXPECT_EQ((min + tiny - tiny).raw(), INT64_MIN);
    EXPECT_EQ((-max).raw(), -INT64_MAX);
    EXPECT_EQ(Currency::fromYen(922337203685477).raw(), 9223372036854770000);

    const std::function<Currency()> beyond[] = {
        [&] { return max + tiny; },
        [&] { return min - tiny; },
        [&] { return max - (-yen); },  // a negative receipt on the largest balance
        [&] { return -min; },
        [&] { Currency c = max; c += yen; return c; },
        [&] { Currency c = min; c -= yen; return c; },
        [&] { return max.times(2); },
        [&] { return min.times(-1); },
        [&] { return max.times(Currency::fromYen(2)); },
        [&] { return Currency::fromYen(922337203685478); },
        [&] { return max.rounded(0, Rounding::HalfAwayFromZero); },  // .5807 rounds up past the end
        [&] { return Currency::fromRaw(divideRounded(static_cast<__int128>(INT64_MAX) * 3, 2, Rounding::Truncate)); },
    };
    for (std::size_t i = 0; i < std::size(beyond); ++i) EXPECT_THROW(beyond[i](), CurrencyOverflow) << "case " << i;
    // The message the screens show through the one handler.
    EXPECT_STREQ(CurrencyOverflow().what(), "金額が大きすぎて計算できません。");
}

TEST(Currency, DoublesConvertUpToTheEndOfTheRange)
{
    // Just inside the end: a double there has steps of 0.125 yen.
    EXPECT_EQ(Currency::fromDouble(922337203685477.5)->raw(), 9223372036854775000);
    EXPECT_EQ(Currency::fromDouble(-922337203685477.5)->raw(), -9223372036854775000);
    EXPECT_EQ(Currency::fromDouble(920000000000000.0)->raw(), 9200000000000000000);
    EXPECT_FALSE(Currency::fromDouble(922337203685477.625));
    EXPECT_FALSE(Currency::fromDouble(1e300));
    EXPECT_FALSE(Currency::fromDouble(std::nan("")));
}
