// The invoice selection grid: the lines of a fixture month (order, formats,
// the proposed marks, the 合計 line), the filters, the clicks and both
// buttons, and a month without rows.
#include "reports/SeikyuGrid.h"
#include "reports/InvoiceFixture.h"

#include <gtest/gtest.h>

using namespace kavro;

namespace {

class SelectionGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Codes in an order unlike the delivery order.
        f.customer(10, "山田", 2, 10);
        f.customer(20, "鈴木", 1, 20, 1);  // wants no invoice
        f.customer(30, "佐藤", 1, 20);
        f.customer(40, "高橋", 1, 5);
        f.customer(50, "伊藤", 3, 10);
        f.customer(60, "渡辺", 1, 30);
        f.totals(10, 2026, 3, "5000", "3000", "5000", "5000");  // 8,000 due
        f.totals(20, 2026, 3, "0", "2000", "0", "0");
        f.totals(30, 2026, 3, "1000", "0", "0", "1000");     // nothing due
        f.totals(40, 2026, 3, "-3000", "1000", "0", "0");    // a credit
        f.totals(60, 2026, 3, "0.4", "0", "0", "0");         // shows as 0
        f.totals(50, 2026, 2, "100", "0", "0", "0");         // another month
        f.totals(99, 2026, 3, "700", "0", "0", "0");         // no such customer
        f.reading(10, 2026, 3, 15, "1000", "1123.4", "123.4", "3000");
        f.reading(40, 2026, 3, 15, "20", "30.2", "10.2", "1000");
        f.reading(30, 2026, 2, 15, "5", "9", "4", "500");    // not of the month
    }
    QStringList shown(const SeikyuGrid& g)
    {
        QStringList out;
        for (const QStringList& l : g.lines()) out << l.join(u'|');
        return out;
    }
    std::vector<std::int32_t> codes(const char* area, const char* first, const char* last)
    {
        SeikyuGrid g(tmp.db());
        g.DispList(QStringLiteral("2026"), QStringLiteral("3"), QString::fromUtf8(area), QString::fromUtf8(first),
                   QString::fromUtf8(last));
        std::vector<std::int32_t> out;
        for (const QStringList& l : g.lines())
            if (!l[SeikyuGrid::ColCode].isEmpty()) out.push_back(l[SeikyuGrid::ColCode].toInt());
        return out;
    }

    test::TempDatabase tmp;
    test::InvoiceFixture f{tmp.db()};
};

}  // namespace

TEST_F(SelectionGrid, LinesOfTheMonthWithProposedMarksAndTheTotal)
{
    SeikyuGrid g(tmp.db());
    g.DispList(QStringLiteral("2026"), QStringLiteral("3"), QString(), QString(), QString());
    // Area, delivery order, code; no reading shows 0.0; marks only for
    // those who want invoices and owe a non-zero amount (a credit too).
    const QStringList expected = {
        QStringLiteral("○|40|高橋|-3,000|0|20.0|30.2|10.2|1,000|0|1,000|-2,000"),
        QStringLiteral("|20|鈴木|0|0|0.0|0.0|0.0|2,000|0|2,000|2,000"),
        QStringLiteral("|30|佐藤|1,000|1,000|0.0|0.0|0.0|0|0|0|0"),
        QStringLiteral("|60|渡辺|0|0|0.0|0.0|0.0|0|0|0|0"),
        QStringLiteral("○|10|山田|5,000|5,000|1,000.0|1,123.4|123.4|3,000|5,000|8,000|8,000"),
        // The usage sum is whole: 123.4 + 10.2 shows 134.
        QStringLiteral("||合計|3,000|6,000|||134|6,000|5,000|11,000|8,000"),
    };
    EXPECT_EQ(shown(g), expected);
    EXPECT_EQ(g.MarkedCodes(), (std::vector<std::int32_t>{40, 10}));
    EXPECT_EQ(g.month(), std::pair(2026, 3));
}

TEST_F(SelectionGrid, FiltersOfAreaAndCustomerRange)
{
    const struct { const char* area; const char* first; const char* last; std::vector<std::int32_t> expected; } cases[] = {
        {"", "", "", {40, 20, 30, 60, 10}},
        {"0", "0", "0", {40, 20, 30, 60, 10}},  // 0 sets no bound
        {"1", "", "", {40, 20, 30, 60}},
        {"2", "", "", {10}},
        {"", "25", "", {40, 30, 60}},
        {"", "", "20", {20, 10}},
        {"", "12a", "30", {20, 30}},            // the digits of a box count
        {"", "40", "30", {}},                   // first above last: nothing
        {"9", "", "", {}},                      // an area without customers
        {"1 OR 1=1", "", "", {}},               // read as the number 11, bound
    };
    for (const auto& c : cases) EXPECT_EQ(codes(c.area, c.first, c.last), c.expected) << c.area << "|" << c.first << "|" << c.last;
}

TEST_F(SelectionGrid, ClicksAndTheTwoButtonsChangeOnlyCustomerMarks)
{
    SeikyuGrid g(tmp.db());
    g.DispList(QStringLiteral("2026"), QStringLiteral("3"), QString(), QString(), QString());
    const int total = static_cast<int>(g.lines().size()) - 1;
    auto marks = [&g] {
        QString m;
        for (const QStringList& l : g.lines()) m += l[SeikyuGrid::ColMark].isEmpty() ? u'-' : u'o';
        return m;
    };
    EXPECT_EQ(marks(), QStringLiteral("o---o-"));
    // A click on the mark column toggles a customer line, whatever he wants.
    EXPECT_TRUE(g.Click(1, SeikyuGrid::ColMark));
    EXPECT_TRUE(g.Click(0, SeikyuGrid::ColMark));
    EXPECT_EQ(marks(), QStringLiteral("-o--o-"));
    // Other columns, the 合計 line and lines beyond the grid do nothing.
    EXPECT_FALSE(g.Click(2, SeikyuGrid::ColCode));
    EXPECT_FALSE(g.Click(total, SeikyuGrid::ColMark));
    EXPECT_FALSE(g.Click(total + 1, SeikyuGrid::ColMark));
    EXPECT_FALSE(g.Click(-1, SeikyuGrid::ColMark));
    EXPECT_EQ(marks(), QStringLiteral("-o--o-"));
    EXPECT_EQ(g.MarkedCodes(), (std::vector<std::int32_t>{20, 10}));

    g.CheckAll();  // 全ﾁｪｯｸ: every customer, the 合計 line left empty
    EXPECT_EQ(marks(), QStringLiteral("ooooo-"));
    EXPECT_EQ(g.MarkedCodes(), (std::vector<std::int32_t>{40, 20, 30, 60, 10}));
    g.ClearAll();  // 全消
    EXPECT_EQ(marks(), QStringLiteral("------"));
    EXPECT_TRUE(g.MarkedCodes().empty());

    // A new fill proposes the marks afresh.
    g.CheckAll();
    g.DispList(QStringLiteral("2026"), QStringLiteral("3"), QString(), QString(), QString());
    EXPECT_EQ(marks(), QStringLiteral("o---o-"));
}

TEST_F(SelectionGrid, AMonthWithoutRowsLeavesTheHeadingAlone)
{
    SeikyuGrid g(tmp.db());
    g.DispList(QStringLiteral("2026"), QStringLiteral("4"), QString(), QString(), QString());
    EXPECT_TRUE(g.lines().empty());  // no 合計 line either
    EXPECT_FALSE(g.Click(0, SeikyuGrid::ColMark));
    g.CheckAll();
    g.ClearAll();
    EXPECT_TRUE(g.lines().empty());
    EXPECT_TRUE(g.MarkedCodes().empty());
    EXPECT_EQ(g.month(), std::pair(2026, 4));
    // Empty boxes read 0 and find nothing.
    g.DispList(QString(), QString(), QString(), QString(), QString());
    EXPECT_TRUE(g.lines().empty());
    g.Clear();
    EXPECT_FALSE(g.month().has_value());
}

TEST_F(SelectionGrid, TheExportNamesTheMonthOfTheGrid)
{
    SeikyuGrid g(tmp.db());
    g.DispList(QStringLiteral("2026"), QStringLiteral("03"), QStringLiteral("1"), QString(), QString());
    // The boxes may have moved on since; the month is the grid's, the rest
    // is what the boxes and labels hold now.
    const auto [c1, c2] = g.ExcelConditions(QStringLiteral("2"), QStringLiteral("南町"), QStringLiteral("10"),
                                            QStringLiteral("山田"), QString(), QStringLiteral(" "));
    EXPECT_EQ(c1, QStringLiteral("2026/3分 ルート : 2 : 南町"));
    EXPECT_EQ(c2, QStringLiteral("10 : 山田 ～ :  "));
}
