#include "platform/Clock.h"
#include "shell/Dates.h"
#include "shell/SharedState.h"

#include <gtest/gtest.h>

using namespace kavro;

namespace {

// Fixes "today" in 2011 and the display mode for one test.
class DatesTest : public ::testing::Test {
protected:
    void TearDown() override { DateMode = 0; }
    FixedToday today_{QDate(2011, 6, 15)};
};

struct TextCase {
    int mode;
    const char* text;
    QDate expected;  // invalid: no date
};

}  // namespace

TEST_F(DatesTest, TextToDateInBothModes)
{
    const TextCase cases[] = {
        // era years
        {1, "3/25", QDate(2011, 3, 25)},
        {1, "3.25", QDate(2011, 3, 25)},
        {1, "23/3/25", QDate(2011, 3, 25)},
        {1, "23.03.25", QDate(2011, 3, 25)},
        {1, "H23/3/25", QDate(2011, 3, 25)},
        {1, "0/12/31", QDate(1988, 12, 31)},
        {1, "/12/31", QDate(1988, 12, 31)},
        {1, "-8/5/1", QDate(1980, 5, 1)},
        {1, "31/4/30", QDate(2019, 4, 30)},
        {1, "37/1/1", QDate(2025, 1, 1)},
        {1, "23/2/30", QDate()},
        {1, "23/13/1", QDate()},
        {1, "23.5/3/25", QDate()},
        // western years
        {0, "2011/3/25", QDate(2011, 3, 25)},
        {0, "2011.3.25", QDate(2011, 3, 25)},
        {0, "3/25", QDate(2011, 3, 25)},
        {0, " 2011/03/25 ", QDate(2011, 3, 25)},
        {0, "11/3/25", QDate(2011, 3, 25)},
        {0, "30/3/25", QDate(1930, 3, 25)},
        {0, "2011/2/30", QDate()},
        {0, "2012/2/29", QDate(2012, 2, 29)},
        {0, "2011/3/25/1", QDate()},
        {0, "H23/3/25", QDate()},
        // nothing that names a date
        {0, "25", QDate()},
        {0, "0325", QDate()},
        {0, "", QDate()},
        {0, "   ", QDate()},
        {1, "25", QDate()},
        {1, "", QDate()},
        {0, "2011/x/25", QDate()},
    };
    for (const auto& c : cases) {
        DateMode = static_cast<std::int16_t>(c.mode);
        EXPECT_EQ(TextToDate(QString::fromUtf8(c.text)), c.expected) << "mode " << c.mode << " text '" << c.text << "'";
    }
}

TEST_F(DatesTest, DateToTextAndRoundTrip)
{
    DateMode = 1;
    EXPECT_EQ(DateToText(QDate(2011, 3, 25)), "23/03/25");
    EXPECT_EQ(DateToText(QDate(1989, 1, 8)), "1/01/08");
    EXPECT_EQ(DateToText(QDate(1988, 12, 31)), "0/12/31");
    EXPECT_EQ(DateToText(QDate(2025, 5, 1)), "37/05/01");
    EXPECT_EQ(DateToText(QDate(1980, 7, 4)), "-8/07/04");
    EXPECT_EQ(TextToDate(DateToText(QDate(1980, 7, 4))), QDate(1980, 7, 4));
    EXPECT_EQ(DispYear(QDate(2019, 5, 1)), 31);
    EXPECT_EQ(DateToText(QDate()), "");
    EXPECT_EQ(DateToText(ZeroDate()), "");

    DateMode = 0;
    EXPECT_EQ(DateToText(QDate(2011, 3, 25)), "2011/03/25");
    EXPECT_EQ(DispYear(QDate(2011, 3, 25)), 2011);
    // Any value of DateMode but 1 is western.
    DateMode = 2;
    EXPECT_EQ(DateToText(QDate(2011, 3, 25)), "2011/03/25");
}

TEST_F(DatesTest, StrictFormNeedsTwoSlashes)
{
    DateMode = 0;
    EXPECT_TRUE(IsDateText(QStringLiteral("2011/3/25")));
    EXPECT_FALSE(IsDateText(QStringLiteral("3/25")));
    EXPECT_FALSE(IsDateText(QStringLiteral("2011.3.25")));
    EXPECT_FALSE(IsDateText(QStringLiteral("2011/2/30")));
    EXPECT_EQ(GetDateText(QStringLiteral("3/25")), QDate());
    EXPECT_EQ(GetDateText(QStringLiteral("2011.3.25")), QDate());
    EXPECT_EQ(TextToDate(QStringLiteral("2011.3.25")), QDate(2011, 3, 25));
    EXPECT_EQ(GetDateText(QStringLiteral("2011/3/25")), QDate(2011, 3, 25));
    DateMode = 1;
    EXPECT_TRUE(IsDateText(QStringLiteral("23/3/25")));
    EXPECT_EQ(GetDateText(QStringLiteral("23/3/25")), QDate(2011, 3, 25));
}

TEST_F(DatesTest, ColumnValues)
{
    DateMode = 1;
    EXPECT_EQ(SetDateText(Value(QDate(2011, 3, 25))), "23/03/25");
    EXPECT_EQ(SetDateText(Value(QStringLiteral("2011/3/25"))), "23/03/25");
    EXPECT_EQ(SetDateText(Value()), "");
    EXPECT_EQ(SetDateText(Value(ZeroDate())), "");
    EXPECT_EQ(SetDateText(Value(QStringLiteral(""))), "");
    EXPECT_EQ(SetDateText(Value(QStringLiteral("abc"))), "");

    EXPECT_TRUE(IsDateSet(Value(QDate(2011, 3, 25))));
    EXPECT_FALSE(IsDateSet(Value(ZeroDate())));
    EXPECT_FALSE(IsDateSet(Value()));
    EXPECT_FALSE(IsDateSet(Value(QStringLiteral("x"))));
    EXPECT_FALSE(IsDateSet(QDate()));
}

TEST_F(DatesTest, WeekdaysAndHelpers)
{
    const char* names[] = {"日曜", "月曜", "火曜", "水曜", "木曜", "金曜", "土曜"};
    // 20 March 2011 was a Sunday.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(GetYoubi(QDate(2011, 3, 20).addDays(i)), QString::fromUtf8(names[i]));
        EXPECT_EQ(WeekdayNumber(QDate(2011, 3, 20).addDays(i)), i + 1);
    }
    EXPECT_EQ(GetYoubi(QDate(2011, 3, 25)), "金曜");

    DateMode = 1;
    EXPECT_EQ(AddYear(QStringLiteral("3/25")), "23/3/25");
    EXPECT_EQ(AddYear(QStringLiteral("25")), "");
    EXPECT_EQ(AddYear(QStringLiteral("22/3/25")), "22/3/25");
    DateMode = 0;
    EXPECT_EQ(AddYear(QStringLiteral("3/25")), "2011/3/25");
    EXPECT_EQ(DotToSlash(QStringLiteral("23.03.25")), "23/03/25");
}

TEST(ClockTest, FixedTodayEndsWithItsScope)
{
    {
        FixedToday t(QDate(2011, 3, 22));
        EXPECT_EQ(Clock::today(), QDate(2011, 3, 22));
        EXPECT_EQ(Clock::now().date(), QDate(2011, 3, 22));
    }
    EXPECT_EQ(Clock::today(), QDate::currentDate());
}

TEST(EraTest, EraOfPrintouts)
{
    struct Case { QDate d; const char* text; };
    const Case cases[] = {
        {QDate(2019, 4, 30), "平成31年"}, {QDate(2019, 5, 1), "令和元年"}, {QDate(2020, 1, 1), "令和2年"},
        {QDate(2026, 12, 19), "令和8年"}, {QDate(1989, 1, 8), "平成元年"}, {QDate(1989, 1, 7), "昭和64年"},
        {QDate(2011, 3, 20), "平成23年"},
    };
    for (const Case& c : cases) EXPECT_EQ(EraYearText(c.d), QString::fromUtf8(c.text)) << qPrintable(c.d.toString());
    EXPECT_EQ(EraYearText(QDate()), QString());
    EXPECT_EQ(EraOf(QDate(2026, 5, 1)).year, 8);
    EXPECT_EQ(EraMonthText(2026, 12), QStringLiteral("令和8年12月"));
    EXPECT_EQ(EraMonthText(2019, 4), QStringLiteral("平成31年4月"));
    EXPECT_EQ(EraMonthText(2019, 5), QStringLiteral("令和元年5月"));
    EXPECT_EQ(EraMonthText(2019, 13), QString());
}
