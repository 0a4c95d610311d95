#include "output/PB.h"
#include "shell/SharedState.h"

#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{" << l.join(" | ").toStdString() << "}"; }
QT_END_NAMESPACE

using namespace kavro;
using kavro::test::RecordingCanvas;

namespace {

// Runs one document on a fresh engine and returns what was drawn.
QStringList draw(PbEngine& pb, const QStringList& lines, RecordingCanvas& canvas)
{
    pb.PBInit();
    for (const QString& l : lines) pb.PBAdd(l);
    pb.Run(canvas);
    return canvas.ops;
}

QStringList texts(const QStringList& lines)
{
    PbEngine pb;
    RecordingCanvas c;
    draw(pb, lines, c);
    return c.texts();
}

struct LayoutCase {
    const char* name;
    QStringList lines;
    QStringList expected;  // texts as "x,y text"
};

}  // namespace

class PbLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PbLayout, DrawsTextsWhereTheTagsPutThem)
{
    const LayoutCase& c = GetParam();
    EXPECT_EQ(texts(c.lines), c.expected) << c.name;
}

// Character widths: ASCII 100, others 200 twips at 10 points; height 240.
INSTANTIATE_TEST_SUITE_P(
    Tags, PbLayout,
    ::testing::Values(
        LayoutCase{"line without a tag is text", {"abc"}, {"0,0 abc"}},
        LayoutCase{"unknown tag outputs its argument", {"<XYZ>hello"}, {"0,0 hello"}},
        LayoutCase{"lower-case tag is unknown", {"<free>100,200,x", "<cl>", "y"}, {"0,0 100,200,x", "900,0 ", "900,0 y"}},
        LayoutCase{"empty tag outputs its argument", {"<>abc"}, {"0,0 abc"}},
        LayoutCase{"only the first > ends the tag", {"<XY>a>b"}, {"0,0 a>b"}},
        LayoutCase{"first character is skipped unseen", {"[FREE>10,20,x"}, {"10,20 x"}},
        LayoutCase{"CL after CL moves 285", {"<CL>", "<CL>", "a"}, {"0,570 a"}},
        LayoutCase{"CL after text moves its height", {"a", "<CL>", "b"}, {"0,0 a", "0,240 b"}},
        LayoutCase{"taller text raises the line", {"<SIZE>20", "a", "<SIZE>10", "b", "<CL>", "c"},
                   {"0,0 a", "200,0 b", "0,480 c"}},
        LayoutCase{"ZOUBUN sets the line height", {"<ZOUBUN>400", "a", "<CL>", "b"}, {"0,0 a", "0,400 b"}},
        LayoutCase{"FREE keeps commas in its text", {"<FREE>100,200,a,b,,c"}, {"100,200 a,b,,c"}},
        LayoutCase{"FREE with empty text", {"<FREE>100,200,", "x"}, {"100,200 ", "100,200 x"}},
        LayoutCase{"texts continue side by side", {"ab", "山田", "<XYZ>c"}, {"0,0 ab", "200,0 山田", "600,0 c"}},
        LayoutCase{"LOCATE moves without drawing", {"<LOCATE>300,400", "a"}, {"300,400 a"}},
        LayoutCase{"arguments go through the number filter", {"<LOCATE>x12.5,y13.5円", "a"}, {"12,14 a"}},
        LayoutCase{"offsets add to every text", {"<XOFFSET>1000", "<YOFFSET>500", "<FREE>10,20,a"}, {"1010,520 a"}},
        LayoutCase{"CENTER overrides the x of FREE", {"<AREA>10000,15000", "<CENTER>", "<FREE>50,300,abcd"},
                   {"4800,300 abcd"}},
        LayoutCase{"CENTER without an area centres on the offset", {"<XOFFSET>1000", "<CENTER>", "<FREE>50,0,ab"},
                   {"900,0 ab"}},
        LayoutCase{"centring rounds halves to even", {"<SETWIDTH>101", "<CENTER>", "ab", "<SETWIDTH>103", "ab"},
                   {"-50,0 ab", "-48,0 ab"}},
        LayoutCase{"RIGHT aligns on the width", {"<SETWIDTH>5000", "<RIGHT>", "<FREE>0,0,abc", "山"},
                   {"4700,0 abc", "4800,0 山"}},
        LayoutCase{"LEFT returns to the margin", {"<SETWIDTH>5000", "<RIGHT>", "a", "<LEFT>", "b"},
                   {"4900,0 a", "0,0 b"}},
        LayoutCase{"FOOTER with nothing on the line", {"<AREA>10000,16000", "<FOOTER>2", "x"}, {"0,15430 x"}},
        LayoutCase{"FOOTER by the line height", {"<AREA>10000,16000", "<ZOUBUN>300", "<FOOTER>2", "x"},
                   {"0,15400 x"}},
        LayoutCase{"PAGE prints page 1", {"<PAGE>"}, {"0,0 ページ 1"}},
        LayoutCase{"FREETOP draws on page 1", {"<FREETOP>10,20,a,b"}, {"10,20 a,b"}},
        LayoutCase{"DATE with another mode is empty", {"<DATE>1", "x"}, {"0,0 ", "0,0 x"}},
        LayoutCase{"DTPOS, DTCNT, GRDBKGRD, BKGRD draw nothing", {"<LOCATE>5,6", "<DTPOS>", "<DTCNT>3", "<GRDBKGRD>", "<BKGRD>", "a"},
                   {"5,6 a"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(PbEngine, LinesAndFonts)
{
    PbEngine pb;
    RecordingCanvas c;
    draw(pb,
         {"<AREA>8000,12000", "<XOFFSET>100", "<YOFFSET>50", "<LOCATE>0,1000", "<LINE>", "x",
          "<DRAWLINE>10,20,30,40", "<FONT>ＭＳ ゴシック", "<SIZE>12", "あ", "<FONT>CODE39", "*1*"},
         c);
    EXPECT_EQ(c.ops, (QStringList{"AREA 8000,12000", "L 100,1050-8000,1050", "T 100,1150 [ＭＳ 明朝/10/128] x",
                                  "L 110,70-130,90", "T 200,1150 [ＭＳ ゴシック/12/128] あ",
                                  "T 440,1150 [CODE39/12/0] *1*", "PAGE last"}));
}

TEST(PbEngine, DateInBothModes)
{
    struct Case { QDate today; std::int16_t mode; const char* arg; const char* expected; };
    const std::vector<Case> cases = {
        {QDate(2008, 12, 17), 2, "2", "2008.12.17"}, {QDate(2008, 12, 17), 0, "2", "2008.12.17"},
        {QDate(2008, 12, 17), 1, "2", "20.12.17"},   {QDate(2008, 12, 17), 1, "3", "12.17"},
        {QDate(2009, 1, 5), 2, "2", "2009.1.5"},     {QDate(2009, 1, 5), 2, "3", "1.5"},
        {QDate(1990, 3, 4), 1, "2", "2.3.4"},        {QDate(2009, 1, 5), 2, "0", ""},
    };
    const std::int16_t saved = DateMode;
    for (const Case& k : cases) {
        DateMode = k.mode;
        PbEngine pb;
        pb.Today = [&] { return k.today; };
        RecordingCanvas c;
        draw(pb, {QStringLiteral("<DATE>") + QString::fromUtf8(k.arg)}, c);
        EXPECT_EQ(c.texts(), QStringList{QStringLiteral("0,0 ") + QString::fromUtf8(k.expected)})
            << k.today.toString(Qt::ISODate).toStdString() << " mode " << k.mode << " arg " << k.arg;
    }
    DateMode = saved;
}

TEST(PbEngine, FailuresStopTheDocumentWithTheirNumber)
{
    struct Case { const char* line; int number; };
    const std::vector<Case> cases = {
        {"<FREE>100,200", 9},   {"<FREETOP>100", 9},      {"<AREA>100", 9},      {"<LOCATE>5", 9},
        {"<DRAWLINE>1,2,3", 9}, {">abc", 5},              {"<LOCATE>40000,0", 6}, {"<SIZE>-40000", 6},
        {"<SETWIDTH>abc", 13},  {"<SETWIDTH>", 13},       {"<SETWIDTH>99999", 6}, {"<XOFFSET>32000", 0},
    };
    for (const Case& k : cases) {
        PbEngine pb;
        RecordingCanvas c;
        pb.PBInit();
        pb.PBAdd("a");
        pb.PBAdd(QString::fromUtf8(k.line));
        pb.PBAdd("<FREE>2000,0,b");  // with an offset of 32000 this overflows
        try {
            pb.Run(c);
            ADD_FAILURE() << k.line << " did not fail";
        } catch (const PbError& e) {
            EXPECT_EQ(e.number(), k.number ? k.number : 6) << k.line;
        }
        // The lines before the failing one were drawn, nothing after it.
        EXPECT_EQ(c.texts().value(0), QStringLiteral("0,0 a")) << k.line;
        EXPECT_EQ(c.texts().size(), 1) << k.line;
        EXPECT_EQ(c.ops.last(), QStringLiteral("ABANDON")) << k.line;
    }
}

TEST(PbEngine, SetwidthTakesPlainNumbers)
{
    PbEngine pb;
    RecordingCanvas c;
    draw(pb, {"<SETWIDTH> 2500.5 ", "<RIGHT>", "a"}, c);
    EXPECT_EQ(pb.PbAreaWidth, 2500);  // half to even
    EXPECT_EQ(c.texts(), QStringList{"2400,0 a"});
}

TEST(PbEngine, BufferHolds3001Lines)
{
    PbEngine pb;
    pb.PBInit();
    for (int i = 0; i < 3001; ++i) pb.PBAdd(QStringLiteral("<N%1>").arg(i));
    try {
        pb.PBAdd("3002nd");
        FAIL() << "the 3002nd line was taken";
    } catch (const PbError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_EQ(pb.PbLineCount, 3001);
    EXPECT_EQ(pb.PbLines[3000], "<N3000>");
    // The document still runs, all of it.
    RecordingCanvas c;
    pb.Run(c);
    EXPECT_EQ(c.texts().size(), 3001);
    EXPECT_EQ(c.ops.last(), "PAGE last");
}

TEST(PbEngine, EmptyBufferEndsOneBlankPage)
{
    PbEngine pb;
    RecordingCanvas c;
    EXPECT_EQ(draw(pb, {}, c), QStringList{"PAGE last"});
}

TEST(PbEngine, SecondDocumentKeepsLineHeightAndArea)
{
    PbEngine pb;
    RecordingCanvas c1;
    draw(pb, {"<AREA>9000,14000", "<XOFFSET>50", "<RIGHT>", "<SIZE>20", "abc"}, c1);
    EXPECT_EQ(pb.PbLineHeight, 480);

    RecordingCanvas c2;
    draw(pb, {"<CL>", "x"}, c2);
    // Offsets and alignment start afresh; line height and area width do not.
    EXPECT_EQ(c2.texts(), QStringList{"0,480 x"});
    EXPECT_EQ(pb.PbAreaWidth, 9000);
    EXPECT_EQ(pb.PbAreaHeight, 14000);
    EXPECT_EQ(pb.PbRunTotals[0], Currency());
}

TEST(PbEngine, RunLeavesTheBufferAndResetsThePosition)
{
    PbEngine pb;
    RecordingCanvas c1, c2;
    draw(pb, {"<FREE>10,20,a"}, c1);
    EXPECT_EQ(pb.PbX, 0);
    EXPECT_EQ(pb.PbY, 0);
    pb.Run(c2);
    EXPECT_EQ(c1.ops, c2.ops);
}

namespace {

class Owner : public PbOwnerObject {
public:
    int bkgrd = 0, noTotal = 0;
    void BKGRD() override { ++bkgrd; }
    QString alpha(std::int16_t n) override { return QStringLiteral("計%1").arg(n); }
    void NoTotalAction() override { ++noTotal; }
};

class Rows : public PbRecordset {
public:
    std::vector<std::map<QString, Value>> rows;
    size_t pos = 0;
    bool atEnd() const override { return pos >= rows.size(); }
    Value field(const QString& name) const override
    {
        auto it = rows.at(pos).find(name);
        if (it == rows.at(pos).end()) throw PbError(3265, "item not found");
        return it->second;
    }
    void moveNext() override { ++pos; }
};

// Money as whole yen, right-aligned to the width of the format.
QString fakeFormat(Currency v, const QString& f)
{
    return QString::number(v.toYen(Rounding::HalfEven)).rightJustified(f.size(), QLatin1Char(' '));
}

void setUpTable(PbEngine& pb, Rows& rows, Owner& owner, QStringList* alerts)
{
    pb.PbDetailOn = true;
    pb.PbDetailRs = &rows;
    pb.PbOwner = &owner;
    pb.PbFormatRight = fakeFormat;
    pb.PbAlert = [alerts](const QString& m) { *alerts << m; };
    pb.PbCols[0].Caption = "名前";
    pb.PbCols[0].Field = "Namae";
    pb.PbCols[0].Kind = "S";
    pb.PbCols[0].Format = "4";
    pb.PbCols[0].Gap = 100;
    pb.PbCols[0].FontName.clear();
    pb.PbCols[0].FontSize = 0;
    pb.PbCols[1].Caption = "金額";
    pb.PbCols[1].Field = "Kin";
    pb.PbCols[1].Kind = "N";
    pb.PbCols[1].Format = "#,##0";
    pb.PbCols[1].Total = true;
    pb.PbCols[1].FontName.clear();
    pb.PbCols[1].FontSize = 0;
    pb.PbColCount = 2;
}

}  // namespace

TEST(PbDetail, OffMeansOnePassAndNoWidths)
{
    PbEngine pb;
    Owner owner;
    pb.PBInit();
    pb.PbOwner = &owner;
    pb.PBAdd("<BKGRD>");
    RecordingCanvas c;
    pb.Run(c);
    EXPECT_EQ(c.ops, QStringList{"PAGE last"});
    EXPECT_EQ(owner.bkgrd, 1);
    EXPECT_EQ(pb.PbCols[0].Width, 0);
    EXPECT_EQ(pb.PbPage, 1);
}

TEST(PbDetail, PagesWithPageAndRunningTotals)
{
    PbEngine pb;
    Rows rows;
    rows.rows = {{{"Namae", Value("山田")}, {"Kin", Value(Currency::fromYen(1000))}},
                 {{"Namae", Value("  田中 ")}, {"Kin", Value(Currency::fromYen(250))}},
                 {{"Namae", Value()}, {"Kin", Value()}}};
    Owner owner;
    QStringList alerts;
    pb.PBInit();
    pb.PBAdd("<FREETOP>0,0,表題");
    pb.PBAdd("<LOCATE>0,300");
    pb.PBAdd("<DTPOS>");
    pb.PBAdd("<DTCNT>2");
    setUpTable(pb, rows, owner, &alerts);
    pb.PbNoRule = true;
    pb.PbAreaWidth = 3000;
    RecordingCanvas c;
    pb.Run(c);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(',').toStdString();

    // S width 4 blanks = 400 + gap 100: the number column starts at 500 and is
    // 500 wide (the format's 5 characters).
    const QStringList expected = {
        // page 1
        "0,0 表題", "0,300 名前", "600,300 金額",
        "0,540 山田", "500,540  1000",
        "0,780 田中", "500,780   250",
        "0,1120 頁計：", "500,1120  1250", "0,1360 累計：", "500,1360  1250",
        // page 2: the title is for page 1 only
        "0,300 名前", "600,300 金額", "0,540 ", "500,540     0",
        "0,880 頁計：", "500,880     0", "0,1120 累計：", "500,1120  1250",
    };
    EXPECT_EQ(c.texts(), expected);
    EXPECT_EQ(c.ops.count("PAGE more"), 1);
    EXPECT_EQ(c.ops.count("PAGE last"), 1);
    EXPECT_EQ(pb.PbPage, 3);
}

TEST(PbDetail, GroupSubtotalsAndMissingFields)
{
    PbEngine pb;
    Rows rows;
    rows.rows = {{{"Namae", Value("a")}, {"Kin", Value(Currency::fromYen(1))}, {"G", Value(1)}},
                 {{"Namae", Value("b")}, {"Kin", Value(Currency::fromYen(2))}, {"G", Value(1)}},
                 {{"Namae", Value("c")}, {"Kin", Value(Currency::fromYen(4))}, {"G", Value(2)}}};
    Owner owner;
    QStringList alerts;
    pb.PBInit();
    pb.PBAdd("<DTCNT>10");
    setUpTable(pb, rows, owner, &alerts);
    pb.PbCols[2].Field = "Nothing";  // not in the rows: passed over
    pb.PbCols[2].Kind = "S";
    pb.PbColCount = 3;
    pb.PbBreakField = "G";
    pb.PbNoTotal = true;
    RecordingCanvas c;
    pb.Run(c);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(owner.noTotal, 1);
    const QStringList t = c.texts();
    auto values = [&](const char* title) {
        QStringList r;
        for (int i = 0; i < t.size(); ++i)
            if (t[i].endsWith(QString::fromUtf8(title))) r << t.value(i + 1).section(' ', 1).trimmed();
        return r;
    };
    EXPECT_EQ(values("小計："), (QStringList{"3", "4"}));
    EXPECT_EQ(values("総計："), QStringList{"7"});
}

TEST(PbDetail, OtherErrorsEndThePageWithAMessage)
{
    PbEngine pb;
    Rows rows;
    rows.rows = {{{"Namae", Value("a")}, {"Kin", Value(Currency::fromYen(1))}}};
    Owner owner;
    QStringList alerts;
    pb.PBInit();
    pb.PBAdd("<DTCNT>10");
    setUpTable(pb, rows, owner, &alerts);
    pb.PbFormatRight = [](Currency, const QString&) -> QString { throw PbError(6, "overflow"); };
    RecordingCanvas c;
    pb.Run(c);
    EXPECT_EQ(alerts, QStringList{"エラー6"});
    EXPECT_EQ(c.ops.count("PAGE last"), 1);
}
