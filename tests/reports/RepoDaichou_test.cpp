// The consumer ledger's rules: TempD built from the readings, sales lines and
// receipts of a customer from a month on; the grid's rows in order with the
// running balance; the opening line; what a click on a line opens.
#include "reports/RepoDaichouRules.h"

#include "LedgerFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::test;

namespace {

struct Ledger : ::testing::Test {
    TempDatabase tmp;
    Database& db = tmp.db();
    RepoDaichouRules rules{db};

    Ledger() { AddLedgerData(db); }

    std::vector<QStringList> build(const char* deal, const char* year, const char* month)
    {
        const QString d = QString::fromUtf8(deal), y = QString::fromUtf8(year), m = QString::fromUtf8(month);
        rules.MakeTempD(d, y, m);
        return rules.ShowList(d, y, m);
    }
};

using Row = QStringList;

}  // namespace

TEST_F(Ledger, FromTheMiddleMonthInOrderWithTheRunningBalance)
{
    const std::vector<QStringList> rows = build("7", "2011", "4");
    // 伝No, 日付, 品名, 指針, 数量, 単価, 金額, 入金, 残高, kind. March does
    // not appear; customer 8's rows neither.
    const std::vector<QStringList> expected = {
        Row{"", "", "", "", "", "", "", "", "12,000", ""},
        Row{"", "2011/04", "LPガス", "1,234.5", "", "", "3,457", "", "15,457", "1"},
        Row{"11", "2011/04/05", "ガス栓", "", "1", "800", "800", "", "16,257", "2"},
        Row{"11", "2011/04/05", "調整器", "", "2", "1,234", "2,468", "", "18,725", "2"},
        Row{"12", "2011/04/20", "ホース", "", "1.5", "1,000", "1,500", "", "20,225", "2"},
        Row{"5", "2011/04", "入金", "", "", "", "", "5,000", "15,225", "3"},
        Row{"", "2011/05", "LPガス", "1,300.0", "", "", "2,100", "", "17,325", "1"},
        Row{"14", "2011/05/10", "ガス警報器リース", "", "", "", "500", "", "17,825", "2"},
        Row{"15", "2011/05/10", "点検", "", "1", "300", "300", "", "18,125", "2"},
        Row{"6", "2011/05", "入金", "", "", "", "", "4,000", "14,125", "3"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i << ": " << rows[i].join(u'|').toStdString();
    EXPECT_EQ(rules.shownDeal(), 7);

    // The same every time: TempD is emptied before each build.
    EXPECT_EQ(build("7", "2011", "4"), rows);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TempD")).toInt64(), 9);
}

TEST_F(Ledger, TempDHoldsOneRowPerReadingSalesLineAndReceipt)
{
    // Slip 16 is dated in March but billed in April, slip 17 the other way
    // round: the billing month decides, not the date.
    AddSale(db, 16, 1, "2011-03-28", 7, "締め後の品", 1.0, Cur("200"), "200", 2011, 4);
    AddSale(db, 17, 1, "2011-04-01", 7, "締め前の品", 1.0, Cur("50"), "50", 2011, 3);
    const auto rows = build("7", "2011", "4");
    EXPECT_EQ(rows[2][LedDno], QStringLiteral("16"));  // April's first sale by its date
    EXPECT_EQ(rows[2][LedHizuke], QStringLiteral("2011/03/28"));

    // Dno, Nendo, Getudo, Kubun, Hizuke, KonkaiMeter, HinNamae, Suu, Tanka,
    // Gaku, NFLG; "-" is Null. Money in yen.
    Statement st = db.prepare(QStringLiteral(
        "SELECT Dno, Nendo, Getudo, Kubun, Hizuke, KonkaiMeter, HinNamae, Suu, Tanka, Gaku, NFLG FROM TempD "
        "ORDER BY Kubun, Nendo, Getudo, Dno, rowid"));
    std::vector<QStringList> got;
    while (st.step()) {
        QStringList r;
        for (int c = 0; c < 11; ++c) {
            const Value v = st.value(c);
            const bool money = c == 5 || c == 8 || c == 9;
            r << (v.isNull() ? QStringLiteral("-") : money ? v.toCurrency().toString() : v.toString());
        }
        got.push_back(r);
    }
    const std::vector<QStringList> expected = {
        Row{"-", "2011", "4", "1", "-", "1234.5", "LPガス", "-", "-", "3456.7", "-"},
        Row{"-", "2011", "5", "1", "-", "1300", "LPガス", "-", "-", "2100", "-"},
        Row{"11", "2011", "4", "2", "2011-04-05", "-", "ガス栓", "1", "800", "800", "-"},
        Row{"11", "2011", "4", "2", "2011-04-05", "-", "調整器", "2", "1234", "2468", "-"},
        Row{"12", "2011", "4", "2", "2011-04-20", "-", "ホース", "1.5", "1000", "1500", "-"},
        Row{"16", "2011", "4", "2", "2011-03-28", "-", "締め後の品", "1", "200", "200", "-"},
        Row{"14", "2011", "5", "2", "2011-05-10", "-", "ガス警報器リース", "-", "-", "500", "-"},
        Row{"15", "2011", "5", "2", "2011-05-10", "-", "点検", "1", "300", "300", "-"},
        // Receipt 5 of three lines: one row with its total, without its date.
        Row{"5", "2011", "4", "3", "-", "-", "入金", "-", "-", "5000", "1"},
        Row{"6", "2011", "5", "3", "-", "-", "入金", "-", "-", "4000", "1"},
    };
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "row " << i << ": " << got[i].join(u'|').toStdString();
}

TEST_F(Ledger, TheOpeningLine)
{
    struct Case {
        const char* name;
        const char* setup;      // SQL run before the build
        const char* opening;    // 残高 of the opening line
        const char* last;       // 残高 of the last line
    };
    const Case cases[] = {
        {"the start month's own row", "", "12,000", "14,125"},
        {"no row of the start month: carried from March", "DELETE FROM TtoD WHERE Deal=7 AND Getudo=4", "10,000", "12,125"},
        {"an own row of 0 is not replaced by the carry", "UPDATE TtoD SET ZenkaiGaku=0 WHERE Deal=7 AND Getudo=4", "0", "2,125"},
        // -0.5 yen shows as -1, and the lines below add up from what is shown.
        {"a fraction of a yen", "UPDATE TtoD SET ZenkaiGaku=-5000 WHERE Deal=7 AND Getudo=4", "-1", "2,124"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        AddLedgerData(fresh.db());
        if (*c.setup) fresh.db().exec(QString::fromUtf8(c.setup));
        RepoDaichouRules r(fresh.db());
        r.MakeTempD(QStringLiteral("7"), QStringLiteral("2011"), QStringLiteral("4"));
        const auto rows = r.ShowList(QStringLiteral("7"), QStringLiteral("2011"), QStringLiteral("4"));
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_EQ(rows.front()[LedZan], QString::fromUtf8(c.opening));
        EXPECT_EQ(rows.back()[LedZan], QString::fromUtf8(c.last));
    }
}

TEST_F(Ledger, EmptyLedgers)
{
    // A customer without rows, no customer, a code of nobody: header only,
    // and TempD holds none of the previous build.
    build("7", "2011", "4");
    for (const char* deal : {"", "0", "999"}) {
        EXPECT_TRUE(build(deal, "2011", "4").empty()) << deal;
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TempD")).toInt64(), 0) << deal;
    }
    EXPECT_EQ(rules.DealName(QStringLiteral("999")), QStringLiteral(" "));
    EXPECT_EQ(rules.DealName(QStringLiteral("7")), QStringLiteral("山田　太郎"));
    // Past the customer's last month: nothing either.
    EXPECT_TRUE(build("7", "2011", "6").empty());
    // Empty start boxes take everything from the customer's first month.
    const auto all = build("7", "", "");
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all[0][LedZan], QStringLiteral("0"));
    EXPECT_EQ(all[1][LedHizuke], QStringLiteral("2011/03"));
    EXPECT_EQ(all[2][LedHinNamae], QStringLiteral("三月の品"));
    // Another customer's build replaces 7's rows.
    const auto other = build("8", "2011", "4");
    ASSERT_EQ(other.size(), 4u);
    EXPECT_EQ(other[0][LedZan], QStringLiteral("555"));
    EXPECT_EQ(other[2][LedDno], QStringLiteral("13"));
    EXPECT_EQ(other[3][LedZan], QStringLiteral("14,998"));
    EXPECT_EQ(rules.shownDeal(), 8);
}

TEST_F(Ledger, WhatAClickOpens)
{
    const auto rows = build("7", "2011", "4");
    using S = LedgerTarget::Screen;
    struct Case {
        int row, column;
        S screen;
        int year, month, deal, dno;
    };
    const Case cases[] = {
        {1, LedDno, S::Readings, 2011, 4, 7, 0},  // the April reading of customer 7
        {6, LedDno, S::Readings, 2011, 5, 7, 0},
        {1, LedHizuke, S::None, 0, 0, 0, 0},      // only the 伝No cell opens
        {2, LedDno, S::Sales, 0, 0, 0, 11},
        {8, LedDno, S::Sales, 0, 0, 0, 15},
        {4, LedGaku, S::None, 0, 0, 0, 0},
        {5, LedDno, S::Receipts, 0, 0, 0, 5},
        {0, LedDno, S::None, 0, 0, 0, 0},         // the opening line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        const LedgerTarget t = rules.List_Click(rows[c.row], c.column);
        EXPECT_EQ(t.screen, c.screen);
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.deal, c.deal);
        EXPECT_EQ(t.dno, c.dno);
    }
    // A gas line whose month reads as no date opens nothing.
    QStringList broken = rows[1];
    broken[LedHizuke] = QStringLiteral("2011/13");
    EXPECT_EQ(rules.List_Click(broken, LedDno).screen, S::None);
}
