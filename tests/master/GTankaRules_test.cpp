#include "master/GTankaRules.h"
#include "platform/Database.h"
#include "shell/Utility.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::FakeDialogs;
using kavro::test::ScopedDialogProvider;
using kavro::test::TempDatabase;

namespace {

class RateBands : public ::testing::Test {
protected:
    void SetUp() override { rules.ClrScreen(); }

    void add(const char* st, const char* ed, const char* kihon, const char* tanka)
    {
        rules.box[1] = QString::fromUtf8(st);
        rules.box[2] = QString::fromUtf8(ed);
        rules.box[3] = QString::fromUtf8(kihon);
        rules.box[4] = QString::fromUtf8(tanka);
        ASSERT_TRUE(rules.AddBand());
    }
    // The pattern's bands in the table, "St-Ed:Kihon/Tanka" in order.
    QStringList stored(int ptn)
    {
        QStringList out;
        Statement st = tmp.db().prepare(QStringLiteral("SELECT St, Ed, Kihon, Tanka FROM GasKeisan WHERE Ptn=? ORDER BY St, Ed"));
        st.bind(1, ptn);
        while (st.step())
            out << QStringLiteral("%1-%2:%3/%4").arg(st.value(0).toInt()).arg(st.value(1).toInt())
                       .arg(st.value(2).toCurrency().toString(), st.value(3).toCurrency().toString());
        return out;
    }
    QStringList grid()
    {
        QStringList out;
        for (const auto& b : rules.bands) out << (QStringList{b.mark, b.St, b.Ed, b.Kihon, b.Tanka}.join(u' '));
        return out;
    }
    void savePattern(int ptn, std::initializer_list<std::array<const char*, 4>> bands)
    {
        rules.ClrScreen();
        rules.box[0] = QString::number(ptn);
        for (const auto& b : bands) add(b[0], b[1], b[2], b[3]);
        rules.Save_Click();
    }

    TempDatabase tmp;
    FakeDialogs dialogs;
    ScopedDialogProvider use{dialogs};
    GTankaRules rules{tmp.db()};
};

}  // namespace

TEST_F(RateBands, SavedBandsReloadAndTheArrowsStepThroughPatterns)
{
    // An empty table offers pattern 1, and both arrows offer it again.
    EXPECT_EQ(rules.box[0], QStringLiteral("1"));
    rules.cmdLeft_Click();
    EXPECT_EQ(rules.box[0], QStringLiteral("1"));
    rules.cmdRight_Click();
    EXPECT_EQ(rules.box[0], QStringLiteral("1"));

    savePattern(3, {{"6", "20", "3500", "450"}, {"0", "5", "1,000", "500"}, {"21", "30", "", "125.5"}});
    EXPECT_EQ(stored(3), (QStringList{"0-5:1000/500", "6-20:3500/450", "21-30:0/125.5"}));
    EXPECT_EQ(rules.box[0], QStringLiteral("4"));  // cleared: the next new pattern
    EXPECT_TRUE(rules.bands.empty());
    savePattern(5, {{"0", "10", "800", "300"}});
    EXPECT_EQ(rules.NewPtn(), 6);

    rules.box[0] = QStringLiteral("4");
    rules.cmdLeft_Click();
    EXPECT_EQ(rules.box[0], QStringLiteral("3"));
    EXPECT_EQ(grid(), (QStringList{"○ 0 5 1000 500", "○ 6 20 3500 450", "○ 21 30 0 125.5"}));
    rules.box[0] = QStringLiteral("4");
    rules.cmdRight_Click();
    EXPECT_EQ(rules.box[0], QStringLiteral("5"));
    EXPECT_EQ(grid(), QStringList{"○ 0 10 800 300"});
    rules.box[0] = QString();
    rules.cmdRight_Click();
    EXPECT_EQ(rules.box[0], QStringLiteral("3"));
    rules.box[0] = QStringLiteral("5");
    rules.cmdRight_Click();  // past the last pattern: a new one is offered
    EXPECT_EQ(rules.box[0], QStringLiteral("6"));
    EXPECT_TRUE(rules.bands.empty());

    // Enter on a number without bands empties the grid and keeps the number.
    rules.box[0] = QStringLiteral("3");
    ASSERT_TRUE(rules.DispPtn());
    EXPECT_EQ(rules.bands.size(), 3u);
    rules.box[0] = QStringLiteral("7");
    ASSERT_TRUE(rules.DispPtn());
    EXPECT_TRUE(rules.bands.empty());
    EXPECT_EQ(rules.box[0], QStringLiteral("7"));
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(RateBands, SavingMarksDuplicatesAndRounding)
{
    savePattern(1, {{"0", "10", "1000", "100"}, {"11", "20", "2000", "90"}, {"21", "30", "2900", "80"}});
    rules.box[0] = QStringLiteral("1");
    ASSERT_TRUE(rules.DispPtn());
    rules.ListK_Click(1, 0);  // 11-20 marked for deletion
    EXPECT_EQ(rules.bands[1].mark, QStringLiteral("×"));
    rules.ListK_Click(2, 0);
    rules.ListK_Click(2, 0);  // twice: as it was
    EXPECT_EQ(rules.bands[2].mark, QStringLiteral("○"));
    rules.ListK_Click(2, 3);  // copies the row into the boxes
    EXPECT_EQ((QStringList{rules.box[1], rules.box[2], rules.box[3], rules.box[4]}), (QStringList{"21", "30", "2900", "80"}));
    add("0", "10", "1200", "100");    // a second 0-10: the later row wins
    add("5.5", "6.5", "1.23456", "");  // limits round half to even, money to four places
    EXPECT_EQ(rules.bands.back().St, QStringLiteral("5.5"));  // shown as typed
    rules.Save_Click();
    EXPECT_EQ(stored(1), (QStringList{"0-10:1200/100", "6-6:1.2346/0", "21-30:2900/80"}));

    // All rows marked: the pattern is gone; an empty grid or pattern 0 saves nothing.
    rules.box[0] = QStringLiteral("1");
    ASSERT_TRUE(rules.DispPtn());
    for (int r = 0; r < 3; ++r) rules.ListK_Click(r, 0);
    EXPECT_EQ(rules.SavePtn(), GTankaRules::SaveResult::Saved);
    EXPECT_TRUE(stored(1).isEmpty());
    savePattern(0, {{"0", "0", "", ""}});
    EXPECT_EQ(tmp.db().scalar(QStringLiteral("SELECT COUNT(*) FROM GasKeisan")).toInt(), 0);
    EXPECT_EQ(rules.box[0], QStringLiteral("1"));
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(RateBands, NumbersOutsideTheColumnsAreRefusedAndLoseNothing)
{
    savePattern(2, {{"0", "10", "1000", "100"}});
    rules.box[0] = QStringLiteral("2");
    ASSERT_TRUE(rules.DispPtn());
    const QStringList before = grid();

    rules.box[0] = QStringLiteral("40000");
    EXPECT_FALSE(rules.DispPtn());
    EXPECT_EQ(grid(), before);
    EXPECT_EQ(rules.focusBox, 0);
    EXPECT_EQ(rules.SavePtn(), GTankaRules::SaveResult::Refused);
    rules.Save_Click();
    EXPECT_EQ(grid(), before);  // not cleared: the grid is kept for a corrected number
    rules.ShowAllBands();
    EXPECT_TRUE(rules.chart.empty());

    rules.box[0] = QStringLiteral("2");
    rules.box[1] = QStringLiteral("0");
    rules.box[2] = QStringLiteral("32768");
    EXPECT_FALSE(rules.AddBand());
    EXPECT_EQ(rules.focusBox, 2);
    rules.box[1] = QStringLiteral("-40000");
    EXPECT_FALSE(rules.ShowBoxBand());
    EXPECT_EQ(rules.focusBox, 1);
    EXPECT_EQ(grid(), before);
    EXPECT_TRUE(rules.chart.empty());

    const QString pattern = QStringLiteral("パターンは -32768 から 32767 までの番号で入力してください。");
    const QString limit = QStringLiteral("使用量は -32768 から 32767 までの数で入力してください。");
    EXPECT_EQ(dialogs.alerts(), (QStringList{pattern, pattern, pattern, pattern, limit, limit}));

    // A charge beyond the currency's range is refused in its box, never read as 0.
    const struct { int box; const char* typed; bool (GTankaRules::*button)(); const char* message; } charges[] = {
        {3, "12345678901234567890", &GTankaRules::AddBand, "基本料は金額で入力してください。"},
        {4, "-12345678901234567890", &GTankaRules::ShowBoxBand, "単価は金額で入力してください。"},
    };
    for (const auto& c : charges) {
        dialogs.clear();
        rules.box = {QStringLiteral("2"), QStringLiteral("11"), QStringLiteral("20"), QStringLiteral("1000"), QStringLiteral("10")};
        rules.box[c.box] = QString::fromUtf8(c.typed);
        EXPECT_FALSE((rules.*c.button)()) << c.typed;
        EXPECT_EQ(rules.focusBox, c.box);
        EXPECT_EQ(dialogs.alerts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(grid(), before);
    EXPECT_TRUE(rules.chart.empty());

    // The extreme limits themselves are accepted.
    rules.box[1] = QStringLiteral("32767");
    rules.box[2] = QStringLiteral("32767");
    rules.box[3] = QString();
    rules.box[4] = QStringLiteral("922,337,203,685,477.5807");
    EXPECT_TRUE(rules.AddBand());
    rules.Save_Click();
    EXPECT_EQ(stored(2), (QStringList{"0-10:1000/100", "32767-32767:0/922337203685477.5807"}));
}

TEST_F(RateBands, AFailedSaveLeavesTheOldBandsWhole)
{
    savePattern(1, {{"0", "10", "1000", "100"}, {"11", "20", "2000", "90"}});
    tmp.db().exec(QStringLiteral("CREATE TRIGGER refuse99 BEFORE INSERT ON GasKeisan WHEN NEW.St = 99 "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    rules.box[0] = QStringLiteral("1");
    ASSERT_TRUE(rules.DispPtn());
    rules.ListK_Click(0, 0);            // delete 0-10 ...
    add("11", "20", "2500", "95");      // ... change 11-20 ...
    add("99", "120", "9000", "10");     // ... and a band the database refuses
    const QStringList before = grid();
    rules.Save_Click();
    EXPECT_EQ(stored(1), (QStringList{"0-10:1000/100", "11-20:2000/90"}));
    EXPECT_EQ(grid(), before);
    ASSERT_EQ(dialogs.alerts().size(), 1);
    // The one handler's message: nothing written, the number and the engine's text.
    EXPECT_TRUE(dialogs.alerts()[0].contains(QStringLiteral("書き込まれたものはありません")));
    EXPECT_TRUE(dialogs.alerts()[0].contains(QStringLiteral("エラー番号 19: disk full"))) << dialogs.alerts()[0].toStdString();
    EXPECT_FALSE(tmp.db().inTransaction());
}

namespace {

using Row = std::array<const char*, 11>;

QStringList chartRows(const GTankaRules& r)
{
    QStringList out;
    for (const auto& row : r.chart) {
        QStringList cells{row.label};
        for (const QString& c : row.cells) cells << c;
        out << cells.join(u'|');
    }
    return out;
}

QStringList expected(std::initializer_list<Row> rows)
{
    QStringList out;
    for (const Row& r : rows) {
        QStringList cells;
        for (const char* c : r) cells << QString::fromUtf8(c);
        out << cells.join(u'|');
    }
    return out;
}

}  // namespace

TEST_F(RateBands, TenthsChartOfAPattern)
{
    rules.box[0] = QStringLiteral("1");
    add("0", "2", "1000", "500");
    add("3", "4", "2600", "125.5");
    add("9", "9", "1", "1");
    rules.ListK_Click(2, 0);  // marked "×": not drawn
    rules.ShowAllBands();
    EXPECT_TRUE(rules.check1);
    EXPECT_EQ(rules.chartHeadings, (QStringList{".0", ".1", ".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9"}));
    // Row 3: 2600 + Int(k/10 x 125.5): 12.55, 25.1, 37.65, ... ; row 4 adds 125.5 more.
    EXPECT_EQ(chartRows(rules), expected({
        {"0", "1,000", "1,050", "1,100", "1,150", "1,200", "1,250", "1,300", "1,350", "1,400", "1,450"},
        {"1", "1,500", "1,550", "1,600", "1,650", "1,700", "1,750", "1,800", "1,850", "1,900", "1,950"},
        {"2", "2,000", "2,050", "2,100", "2,150", "2,200", "2,250", "2,300", "2,350", "2,400", "2,450"},
        {"3", "2,600", "2,612", "2,625", "2,637", "2,650", "2,662", "2,675", "2,687", "2,700", "2,712"},
        {"4", "2,725", "2,738", "2,750", "2,763", "2,775", "2,788", "2,800", "2,813", "2,825", "2,838"},
    }));
    // Every cell is what the bill charges for that usage under the saved pattern.
    rules.Save_Click();
    GTankaRules again(tmp.db());
    again.box[0] = QStringLiteral("1");
    ASSERT_TRUE(again.DispPtn());
    again.ShowAllBands();
    for (const auto& row : again.chart)
        for (int k = 0; k < 10; ++k) {
            const Currency usage = *Currency::parse(row.label + QStringLiteral(".%1").arg(k));
            EXPECT_EQ(row.cells[k], FormatNumber(GasChargeOfPattern(tmp.db(), 1, usage), QStringLiteral("#,###")));
        }
}

TEST_F(RateBands, WholeNumberChartCarriesItsRowFromBandToBand)
{
    rules.box[0] = QStringLiteral("1");
    add("0", "5", "1000", "500");
    add("6", "20", "3500", "450");
    rules.check2 = true;
    rules.ShowAllBands();
    EXPECT_EQ(rules.chartHeadings, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(chartRows(rules), expected({
        {"0", "1,000", "1,500", "2,000", "2,500", "3,000", "3,500", "3,500", "3,950", "4,400", "4,850"},
        {"10", "5,300", "5,750", "6,200", "6,650", "7,100", "7,550", "8,000", "8,450", "8,900", "9,350"},
        {"20", "9,800", "", "", "", "", "", "", "", "", ""},
    }));
    rules.ShowAllBands();  // twice: every band twice, the second time from a new row
    EXPECT_EQ(rules.chart.size(), 6u);
    EXPECT_EQ(rules.chart[3].label, QStringLiteral("0"));

    // The chart's "クリア" keeps the headings and unchecks 追加表示.
    rules.check2 = false;
    rules.ClearChart();
    EXPECT_FALSE(rules.check1);
    EXPECT_TRUE(rules.chart.empty());
    EXPECT_EQ(rules.chartHeadings.first(), QStringLiteral("0"));

    // One band from the boxes, drawn twice without 追加表示: shown once; a zero charge is empty.
    rules.box[1] = QStringLiteral("0");
    rules.box[2] = QStringLiteral("1");
    rules.box[3] = QString();
    rules.box[4] = QStringLiteral("1000");
    ASSERT_TRUE(rules.ShowBoxBand());
    ASSERT_TRUE(rules.ShowBoxBand());
    EXPECT_EQ(chartRows(rules), expected({
        {"0", "", "100", "200", "300", "400", "500", "600", "700", "800", "900"},
        {"1", "1,000", "1,100", "1,200", "1,300", "1,400", "1,500", "1,600", "1,700", "1,800", "1,900"},
    }));
    // A band from 5 to 3 draws no row, but still empties the chart.
    rules.box[1] = QStringLiteral("5");
    rules.box[2] = QStringLiteral("3");
    ASSERT_TRUE(rules.ShowBoxBand());
    EXPECT_TRUE(rules.chart.empty());
    EXPECT_FALSE(rules.ExcelList());
}

TEST_F(RateBands, BandRowClicks)
{
    rules.box[0] = QStringLiteral("1");
    add("0", "2", "1000", "500");
    rules.ListK_Click(0, 5);
    EXPECT_EQ(rules.chart.size(), 3u);
    EXPECT_EQ(rules.shown.Kihon, Currency::fromYen(1000));
    rules.ClearChart();
    rules.ListK_Click(0, 0);
    rules.ListK_Click(0, 5);  // a row marked "×" draws nothing
    EXPECT_TRUE(rules.chart.empty());
    rules.ListK_Click(7, 0);  // below the rows: nothing
    EXPECT_EQ(rules.bands.size(), 1u);
    rules.ListK_Click(0, 0);
    rules.ListK_Click(0, 5);
    const auto title = rules.ExcelList();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->title, QStringLiteral("ガス料金表"));
    EXPECT_EQ(title->cond1, QStringLiteral("パターン : 1"));
    EXPECT_EQ(title->cond2, QString());
}
