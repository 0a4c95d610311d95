// The price table by capacity: the grid as the working copy of a pattern,
// saving that replaces the pattern's rows, the export and the printed pages.
#include "master/TankaRules.h"
#include "output/EX.h"
#include "output/LibreOffice.h"
#include "output/SheetFixture.h"
#include "shell/Utility.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

using namespace kavro;
using kavro::test::MakeTemplates;
using kavro::test::PdfOutput;
using kavro::test::PdfText;
using kavro::test::FakeDialogs;
using kavro::test::ScopedDialogProvider;
using kavro::test::TempDatabase;

namespace {

using Grid = std::vector<std::array<QString, 10>>;

struct Stored {
    int kind;
    std::map<QString, QString> prices;  // capacity -> price, both plain
};

class PriceTable : public ::testing::Test {
protected:
    Stored stored(int ptn)
    {
        Stored s{0, {}};
        Statement st = tmp.db().prepare(QStringLiteral("SELECT Capa,Tanka,Kubun FROM Tnk WHERE Ptn=? ORDER BY Capa"));
        st.bind(1, ptn);
        while (st.step()) {
            s.prices[TrimStr(st.value(0).toCurrency())] = TrimStr(st.value(1).toCurrency());
            if (s.kind && s.kind != st.value(2).toInt()) s.kind = -1;  // mixed kinds
            else s.kind = st.value(2).toInt();
        }
        return s;
    }
    void set(const QString& capa, const QString& price)
    {
        rules.box[1] = capa;
        rules.box[2] = price;
        ASSERT_TRUE(rules.SetCell()) << qPrintable(capa);
    }
    void insert(int ptn, const char* capa, int price, int kind)
    {
        tmp.db().exec(QStringLiteral("INSERT INTO Tnk(Ptn,Capa,Tanka,Kubun) VALUES(?,?,?,?)"),
                      {ptn, *Currency::parse(QString::fromUtf8(capa)), Currency::fromYen(price), kind});
    }

    TempDatabase tmp;
    FakeDialogs dialogs;
    ScopedDialogProvider use{dialogs};
    TankaRules rules{tmp.db()};
};

}  // namespace

TEST_F(PriceTable, GridShapeAndTheCellOfACapacity)
{
    EXPECT_EQ(TankaRules::DataRows(1), 40);
    EXPECT_EQ(TankaRules::DataRows(2), 109);
    EXPECT_EQ(TankaRules::RowHead(1, 39), QStringLiteral("390"));
    EXPECT_EQ(TankaRules::RowHead(2, 108), QStringLiteral("108"));
    EXPECT_EQ(TankaRules::ColumnHead(1, 9), QStringLiteral("9"));
    EXPECT_EQ(TankaRules::ColumnHead(2, 0), QStringLiteral(".0"));
    const struct { int kind; const char* capa; int row, col; bool valid; } cases[] = {
        {1, "0", 0, 0, true},    {1, "125", 12, 5, true},  {1, "399", 39, 9, true},
        {2, "0", 0, 0, true},    {2, "12.3", 12, 3, true}, {2, "59.9", 59, 9, true},
        {2, "100.5", 100, 5, false},  // the grid has the row, but it cannot be entered
        {1, "12.5", 1, 2, false},     // finer than the unit: nearest unit, half to even
        {2, "1.25", 1, 2, false},
    };
    for (const auto& c : cases) {
        const Currency capa = *Currency::parse(QString::fromUtf8(c.capa));
        const auto cell = TankaRules::CellOf(c.kind, capa);
        ASSERT_TRUE(cell) << c.capa;
        EXPECT_EQ(*cell, std::make_pair(c.row, c.col)) << c.capa;
        EXPECT_EQ(TankaRules::ValidCapacity(c.kind, capa), c.valid) << c.capa;
    }
    EXPECT_FALSE(TankaRules::CellOf(1, Currency::fromYen(400)));
    EXPECT_FALSE(TankaRules::CellOf(2, Currency::fromYen(-1)));
}

TEST_F(PriceTable, PricesAreKeptPerPatternAndCapacityForBothKinds)
{
    // 法人向け pattern 3.
    rules.ClrScreen();
    rules.box[0] = QStringLiteral("3");
    rules.DispPtn();
    EXPECT_EQ(rules.kind, 1);
    set(QStringLiteral("0"), QStringLiteral("1500"));
    set(QStringLiteral("125"), QStringLiteral("12345"));
    set(QStringLiteral("399"), QStringLiteral("800"));
    set(QStringLiteral("7"), QStringLiteral("90"));
    set(QStringLiteral("7"), QStringLiteral("0"));  // a price of 0 empties the cell
    EXPECT_EQ(rules.cells[12][5], QStringLiteral("12,345"));
    EXPECT_EQ(rules.cells[0][7], QString());
    EXPECT_EQ(rules.focusBox, 1);  // back to the capacity for the next one
    rules.Save();
    EXPECT_EQ(rules.box, (QStringList{{}, {}, {}}));
    EXPECT_EQ(stored(3).kind, 1);
    EXPECT_EQ(stored(3).prices, (std::map<QString, QString>{{"0", "1500"}, {"125", "12345"}, {"399", "800"}}));

    // 個人向け pattern 4.
    rules.box[0] = QStringLiteral("4");
    rules.DispPtn();
    rules.Opt_Click(1);
    set(QStringLiteral("12.3"), QStringLiteral("450"));
    set(QStringLiteral("59.9"), QStringLiteral("99999"));
    set(QStringLiteral(".5"), QStringLiteral("10"));
    rules.Save();
    EXPECT_EQ(stored(4).kind, 2);
    EXPECT_EQ(stored(4).prices, (std::map<QString, QString>{{".5", "10"}, {"12.3", "450"}, {"59.9", "99999"}}));
    EXPECT_EQ(stored(3).prices.size(), 3u);  // the other pattern untouched

    // Loading shows each in its own grid.
    rules.box[0] = QStringLiteral("3");
    rules.DispPtn();
    EXPECT_EQ(rules.kind, 1);
    ASSERT_EQ(rules.cells.size(), 40u);
    EXPECT_EQ(rules.cells[39][9], QStringLiteral("800"));
    EXPECT_EQ(rules.cells[0][0], QStringLiteral("1,500"));
    rules.box[0] = QStringLiteral("4");
    rules.DispPtn();
    EXPECT_EQ(rules.kind, 2);
    ASSERT_EQ(rules.cells.size(), 109u);
    EXPECT_EQ(rules.cells[12][3], QStringLiteral("450"));
    EXPECT_EQ(rules.cells[59][9], QStringLiteral("99,999"));
    EXPECT_EQ(rules.cells[0][5], QStringLiteral("10"));

    // An unknown pattern shows an empty 法人向け grid.
    rules.box[0] = QStringLiteral("99");
    rules.DispPtn();
    EXPECT_EQ(rules.kind, 1);
    EXPECT_EQ(rules.cells, Grid(40));
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(PriceTable, SwitchingTheKindEmptiesTheGridAndSavingReplacesThePattern)
{
    insert(5, "10", 100, 1);
    insert(5, "20", 200, 1);
    rules.box[0] = QStringLiteral("5");
    rules.DispPtn();
    EXPECT_EQ(rules.cells[1][0], QStringLiteral("100"));
    rules.Opt_Click(1);
    EXPECT_EQ(rules.cells, Grid(109));
    set(QStringLiteral("1.5"), QStringLiteral("70"));
    ASSERT_TRUE(rules.SavePtn());
    EXPECT_EQ(stored(5).kind, 2);
    EXPECT_EQ(stored(5).prices, (std::map<QString, QString>{{"1.5", "70"}}));
}

// The capacity box is read as NumVal reads it: empty, or without a digit,
// it is capacity 0, the grid's first cell, in either kind.
TEST_F(PriceTable, ACapacityWithoutDigitsIsCapacityZero)
{
    for (int opt : {0, 1})
        for (const char* capa : {"", " ", "abc"}) {
            rules.Opt_Click(opt);
            rules.box[1] = QString::fromUtf8(capa);
            rules.box[2] = QStringLiteral("1500");
            EXPECT_TRUE(rules.SetCell()) << opt << " '" << capa << "'";
            EXPECT_EQ(rules.cells[0][0], QStringLiteral("1,500")) << opt << " '" << capa << "'";
            EXPECT_EQ(rules.focusBox, 1);
        }
    EXPECT_TRUE(dialogs.calls.empty());
    rules.box[0] = QStringLiteral("6");
    ASSERT_TRUE(rules.SavePtn());
    EXPECT_EQ(stored(6).prices, (std::map<QString, QString>{{"0", "1500"}}));
}

TEST_F(PriceTable, RefusedInput)
{
    rules.box[0] = QStringLiteral("1");
    rules.DispPtn();
    const struct { int opt; const char* capa; const char* price; const char* message; int focus; } cases[] = {
        {0, "400", "10", "数量が正しくありません。", 1},  {0, "-1", "10", "数量が正しくありません。", 1},
        {0, "12.5", "10", "数量が正しくありません。", 1}, {0, "1.2.3", "10", "数量が正しくありません。", 1},
        {1, "60", "10", "数量が正しくありません。", 1},   {1, "1.25", "10", "数量が正しくありません。", 1},
        {0, "5", "123456", "単価が正しくありません。", 2},  // beyond what the box can hold
        {0, "5", "99999999999999999999", "単価が正しくありません。", 2},
        {0, "5", "1.2.3", "単価が正しくありません。", 2},
    };
    for (const auto& c : cases) {
        rules.Opt_Click(c.opt);
        dialogs.clear();
        rules.box[1] = QString::fromUtf8(c.capa);
        rules.box[2] = QString::fromUtf8(c.price);
        EXPECT_FALSE(rules.SetCell()) << c.capa << " " << c.price;
        EXPECT_EQ(dialogs.alerts(), QStringList{QString::fromUtf8(c.message)}) << c.capa << " " << c.price;
        EXPECT_EQ(rules.focusBox, c.focus);
        EXPECT_EQ(rules.cells, Grid(TankaRules::DataRows(c.opt + 1)));
    }

    // A pattern that is not a whole number above 0 saves nothing and keeps the grid.
    insert(2, "10", 100, 1);
    rules.Opt_Click(0);
    set(QStringLiteral("3"), QStringLiteral("30"));
    for (const char* ptn : {"", "0", "-2", "1.5", "2-1", "99999999999"}) {
        dialogs.clear();
        rules.box[0] = QString::fromUtf8(ptn);
        rules.Save();
        EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("パターンが不正です。")}) << ptn;
        EXPECT_EQ(rules.focusBox, 0);
        EXPECT_EQ(rules.cells[0][3], QStringLiteral("30")) << ptn;
    }
    EXPECT_EQ(tmp.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tnk")).toInt(), 1);
    EXPECT_EQ(stored(2).prices.size(), 1u);
}

TEST_F(PriceTable, AFailedSaveKeepsTheStoredPattern)
{
    insert(6, "10", 100, 1);
    rules.box[0] = QStringLiteral("6");
    rules.DispPtn();
    set(QStringLiteral("20"), QStringLiteral("200"));
    // A trigger that fails the second insert: the delete must be undone.
    tmp.db().exec(QStringLiteral("CREATE TRIGGER NoTwenty BEFORE INSERT ON Tnk WHEN NEW.Capa=200000 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_ANY_THROW(rules.SavePtn());
    EXPECT_EQ(stored(6).prices, (std::map<QString, QString>{{"10", "100"}}));
}

TEST_F(PriceTable, DeleteAsksFirst)
{
    insert(8, "1", 10, 1);
    insert(9, "1", 10, 1);
    rules.box[0] = QStringLiteral("8");
    rules.DispPtn();
    dialogs.answer(false);
    rules.Delete();
    EXPECT_EQ(stored(8).prices.size(), 1u);
    EXPECT_EQ(rules.cells[0][1], QStringLiteral("10"));
    dialogs.answer(true);
    rules.Delete();
    EXPECT_TRUE(stored(8).prices.empty());
    EXPECT_EQ(stored(9).prices.size(), 1u);
    EXPECT_EQ(rules.box[0], QString());
    EXPECT_EQ(dialogs.questions(), QStringList(2, QStringLiteral("この単価パターンを削除します。")));
}

namespace {

class PrintedPages : public PriceTable {
protected:
    void SetUp() override
    {
        const QString tool = QStringLiteral(KAVRO_TEST_BINARY_DIR "/kavro-templates");
        ASSERT_EQ(QProcess::execute(tool, {folder.path() + QStringLiteral("/Prt")}), 0) << qPrintable(tool);
        insert(11, "0", 1000, 1);
        insert(11, "125", 2500, 1);
        insert(11, "399", 3990, 1);
        insert(12, "12.3", 450, 2);
        insert(12, "59.9", 600, 2);
        insert(12, "20", 300, 2);
    }
    kavro::test::TemplateFolder folder;
};

}  // namespace

TEST_F(PrintedPages, EachKindPrintsItsPagesOnTheTemplate)
{
    kavro::test::KeepingOutput out;
    int asked = 0;
    auto chooser = [&] { ++asked; return true; };

    rules.box[0] = QStringLiteral("11");
    EXPECT_EQ(rules.PrintPtn(chooser), 2);
    rules.box[0] = QStringLiteral("12");
    EXPECT_EQ(rules.PrintPtn(chooser), 3);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(out.jobs.size(), 5u);  // every page its own copy of the template
    for (const auto& j : out.jobs) {
        ASSERT_EQ(j.pages.size(), 1u);
        EXPECT_EQ(j.title, QStringLiteral("価格表"));
    }
    const Workbook& k1p0 = *out.jobs[0].pages[0];
    const Workbook& k1p1 = *out.jobs[1].pages[0];
    EXPECT_EQ(k1p0.cellText(QStringLiteral("H2")), QStringLiteral("11"));
    EXPECT_EQ(k1p0.cellText(QStringLiteral("C5")), QStringLiteral("1000"));
    EXPECT_EQ(k1p0.cellText(QStringLiteral("H17")), QStringLiteral("2500"));  // capacity 125
    EXPECT_TRUE(k1p0.cellIsNumber(QStringLiteral("H17")));
    EXPECT_EQ(k1p0.cellText(QStringLiteral("B24")), QStringLiteral("190"));
    EXPECT_EQ(k1p1.cellText(QStringLiteral("B5")), QStringLiteral("200"));
    EXPECT_EQ(k1p1.cellText(QStringLiteral("L24")), QStringLiteral("3990"));  // capacity 399
    EXPECT_EQ(k1p1.cellText(QStringLiteral("H17")), QString());
    const Workbook& k2p0 = *out.jobs[2].pages[0];
    const Workbook& k2p1 = *out.jobs[3].pages[0];
    const Workbook& k2p2 = *out.jobs[4].pages[0];
    EXPECT_EQ(k2p0.cellText(QStringLiteral("H2")), QStringLiteral("12"));
    EXPECT_EQ(k2p0.cellText(QStringLiteral("F17")), QStringLiteral("450"));  // 12.3
    EXPECT_EQ(k2p0.cellText(QStringLiteral("B24")), QStringLiteral("19"));
    EXPECT_EQ(k2p1.cellText(QStringLiteral("C5")), QStringLiteral("300"));   // 20.0
    EXPECT_EQ(k2p1.cellText(QStringLiteral("B5")), QStringLiteral("20"));
    EXPECT_EQ(k2p2.cellText(QStringLiteral("L24")), QStringLiteral("600"));  // 59.9
    EXPECT_EQ(k2p2.cellText(QStringLiteral("B24")), QStringLiteral("59"));
}

TEST_F(PrintedPages, NothingToPrintAndCancel)
{
    kavro::test::KeepingOutput out;
    int asked = 0;
    // A pattern without a price: no printer dialog, nothing printed.
    rules.box[0] = QStringLiteral("13");
    EXPECT_EQ(rules.PrintPtn([&] { ++asked; return true; }), 0);
    EXPECT_EQ(asked, 0);
    rules.box[0] = QStringLiteral("11");
    EXPECT_EQ(rules.PrintPtn([&] { ++asked; return false; }), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(out.jobs.empty());

    // "印刷" saves first: the grid as typed is printed, then the screen clears.
    rules.box[0] = QStringLiteral("14");
    rules.DispPtn();
    set(QStringLiteral("3"), QStringLiteral("333"));
    rules.Print([] { return true; });
    EXPECT_EQ(stored(14).prices, (std::map<QString, QString>{{"3", "333"}}));
    ASSERT_EQ(out.jobs.size(), 2u);
    EXPECT_EQ(out.jobs[0].pages[0]->cellText(QStringLiteral("F5")), QStringLiteral("333"));
    EXPECT_EQ(rules.box[0], QString());
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(PrintedPages, AMissingTemplateEndsThePrintingSilently)
{
    kavro::test::KeepingOutput out;
    QFile::remove(folder.prt(QStringLiteral("価格表")));
    rules.box[0] = QStringLiteral("11");
    EXPECT_EQ(rules.PrintPtn([] { return true; }), 0);
    EXPECT_FALSE(XlsIsOpen());
    EXPECT_TRUE(out.jobs.empty());
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(PrintedPages, ToPdf)
{
    if (!LibreOfficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    PdfOutput out;
    rules.box[0] = QStringLiteral("12");
    ASSERT_EQ(rules.PrintPtn([] { return true; }), 3);
    ASSERT_EQ(out.pdfs.size(), 3);
    const QString p0 = PdfText(out.pdfs[0]), p2 = PdfText(out.pdfs[2]);
    QString squeezed = p0;
    squeezed.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(squeezed.contains(QStringLiteral("価格表"))) << qPrintable(p0);
    EXPECT_TRUE(squeezed.contains(QStringLiteral("パターン12"))) << qPrintable(p0);
    EXPECT_TRUE(squeezed.contains(QStringLiteral(".0.1.2.3.4.5.6.7.8.9"))) << qPrintable(p0);  // tenths heads
    EXPECT_TRUE(p0.contains(QStringLiteral("450"))) << qPrintable(p0);
    EXPECT_FALSE(p0.contains(QStringLiteral("600")));
    EXPECT_TRUE(p2.contains(QStringLiteral("600"))) << qPrintable(p2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n\\s*59\\s")).match(p2).hasMatch()) << qPrintable(p2);

    PdfOutput out1;
    rules.box[0] = QStringLiteral("11");
    ASSERT_EQ(rules.PrintPtn([] { return true; }), 2);
    const QString k1 = PdfText(out1.pdfs[0]);
    QString k1s = k1;
    k1s.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(k1s.contains(QStringLiteral("容量0123456789"))) << qPrintable(k1);
    EXPECT_TRUE(k1.contains(QStringLiteral("2,500"))) << qPrintable(k1);
    const QString keep = qEnvironmentVariable("KAVRO_KEEP_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(out1.pdfs[0], keep);
        QFile::remove(keep + QStringLiteral("2.pdf"));
        QFile::copy(out.pdfs[0], keep + QStringLiteral("2.pdf"));
    }
}
