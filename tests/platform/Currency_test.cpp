#include "platform/Currency.h"

#include <gtest/gtest.h>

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
