#include "entry/SlipGRules.h"
#include "ReadingFixture.h"
#include "shell/Utility.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::test;

namespace {

const QString kBadDate = QStringLiteral("検針日を正しく入れて下さい。");
const QString kSaveOtherMonth = QStringLiteral("年・月が表示中の検針と違います。表示し直してから保存して下さい。");
const QString kDeleteOtherMonth = QStringLiteral("年・月が表示中の検針と違います。表示し直してから削除して下さい。");

// Two areas; customers 2 and 1 (in delivery order) in area 1, 3 in area 2,
// 6 in no area. Customer 1 was last read in November, 2 in January, 3 never.
class SlipGRulesTest : public ::testing::Test {
protected:
    TempDatabase t;
    Database& db = t.db();
    FakeDialogs dialogs;
    ScopedDialogProvider use{dialogs};
    SlipGRules rules{db};

    void SetUp() override
    {
        AddArea(db, 1, "東町", 25);
        AddArea(db, 2, "西町");
        AddCustomer(db, 1, "山田", 1, 20);
        AddCustomer(db, 2, "佐藤", 1, 10);
        AddCustomer(db, 3, "鈴木", 2, 10);
        AddCustomer(db, 6, "無地区", 0, 10);
        AddBand(db, 1, 0, 10, "1500", "475.5");
        AddBand(db, 1, 11, 100, "6500", "450");
        AddReading(db, 2010, 11, 1, "1000", "1234.5");
        AddReading(db, 2011, 1, 2, "400", "500");
        rules.init();
    }

    std::vector<SlipGRow> showArea1(const char* month = "3")
    {
        const auto shown = rules.DispList(QStringLiteral("2011"), QString::fromUtf8(month), QStringLiteral("20"),
                                          QStringLiteral("1"), QString());
        EXPECT_EQ(shown.outcome, SlipGRules::Outcome::Shown);
        return shown.rows;
    }

    static QStringList cells(const SlipGRow& r)
    {
        return QStringList(r.cells.begin(), r.cells.end());
    }
};

}  // namespace

TEST_F(SlipGRulesTest, HeaderBoxesAndTheClearedScreen)
{
    EXPECT_FALSE(SlipGRules::YearOk(QStringLiteral("1999")));
    EXPECT_TRUE(SlipGRules::YearOk(QStringLiteral("2000")));
    EXPECT_FALSE(SlipGRules::MonthOk(QStringLiteral("0")));
    EXPECT_FALSE(SlipGRules::MonthOk(QStringLiteral("13")));
    EXPECT_TRUE(SlipGRules::MonthOk(QStringLiteral("12")));
    EXPECT_FALSE(SlipGRules::DayOk(QStringLiteral("32")));
    EXPECT_FALSE(SlipGRules::DayOk(QString()));
    EXPECT_TRUE(SlipGRules::DayOk(QStringLiteral("31")));
    EXPECT_EQ(rules.AreaName(QStringLiteral("1")), QStringLiteral("東町"));
    EXPECT_EQ(rules.AreaName(QStringLiteral("9")), QStringLiteral(" "));
    EXPECT_EQ(rules.AreaDay(QStringLiteral("1")), QStringLiteral("25"));
    EXPECT_FALSE(rules.AreaDay(QStringLiteral("2")));  // Kensin 0 leaves the day box
    EXPECT_FALSE(rules.AreaDay(QStringLiteral("9")));
    // Read as 表示 reads the box: "1-1" is area 1; a fraction is no area, not the nearest one.
    EXPECT_EQ(rules.AreaName(QStringLiteral("1-1")), QStringLiteral("東町"));
    EXPECT_EQ(rules.AreaDay(QStringLiteral("1-1")), QStringLiteral("25"));
    EXPECT_EQ(rules.AreaName(QStringLiteral("1.5")), QStringLiteral(" "));
    EXPECT_FALSE(rules.AreaDay(QStringLiteral("0.6")));

    struct Case { const char* setting; const char* day; };
    for (const Case& c : {Case{nullptr, ""}, Case{"25", "25"}, Case{"0", ""}, Case{"abc", ""}}) {
        db.exec(QStringLiteral("DELETE FROM zSysFunc WHERE Code=3"));
        if (c.setting)
            db.exec(QStringLiteral("INSERT INTO zSysFunc (Code, contents) VALUES (3, ?)"), {QString::fromUtf8(c.setting)});
        rules.init();
        const SlipGHeader h = rules.ClrList(QDate(2011, 3, 9));
        EXPECT_EQ(h.year, QStringLiteral("2011"));
        EXPECT_EQ(h.month, QStringLiteral("3"));
        EXPECT_EQ(h.day, QString::fromUtf8(c.day)) << (c.setting ? c.setting : "no row");
    }
}

TEST_F(SlipGRulesTest, ShowingAnEmptyMonthCreatesItsRowsFromTheEarlierReadings)
{
    const auto first = rules.DispList(QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("20"), QStringLiteral("1"),
                                      QString());
    ASSERT_EQ(first.outcome, SlipGRules::Outcome::Shown);
    EXPECT_TRUE(first.created);
    ASSERT_EQ(first.rows.size(), 2u);
    EXPECT_EQ(cells(first.rows[0]), (QStringList{"2", "佐藤", "500.0", ".", ".", "0.0", "0.0", "0", "20"}));
    EXPECT_EQ(cells(first.rows[1]), (QStringList{"1", "山田", "1,234.5", ".", ".", "0.0", "0.0", "0", "20"}));
    EXPECT_EQ(rules.shownMonth(), std::make_pair(std::int16_t(2011), std::int16_t(3)));
    EXPECT_EQ(rules.shownCodes(), (std::vector<std::int32_t>{2, 1}));
    // Only the area's customers got a row.
    EXPECT_EQ(AllReadings(db), (QStringList{"2010 11 1 1000 0 0 1234.5 0 0 0", "2011 1 2 400 0 0 500 0 0 0",
                                            "2011 3 1 1234.5 0 0 0 0 0 20", "2011 3 2 500 0 0 0 0 0 20"}));

    // Shown again, and shown for every customer: the rows there are, nothing created.
    const auto again = rules.DispList(QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("1"),
                                      QString());
    EXPECT_FALSE(again.created);
    EXPECT_EQ(cells(again.rows[1]), cells(first.rows[1]));
    const auto all = rules.DispList(QStringLiteral("2011"), QStringLiteral("3"), QString(), QString(), QString());
    EXPECT_FALSE(all.created);
    EXPECT_EQ(all.rows.size(), 2u);
    EXPECT_TRUE(all.notice.isEmpty());
    EXPECT_EQ(AllReadings(db).size(), 4);

    // A bad year or month shows nothing and forgets nothing.
    for (const auto& [y, m, outcome] : {std::tuple{"1999", "3", SlipGRules::Outcome::BadYear},
                                        std::tuple{"2011", "13", SlipGRules::Outcome::BadMonth},
                                        std::tuple{"2011", "", SlipGRules::Outcome::BadMonth}}) {
        EXPECT_EQ(rules.DispList(QString::fromUtf8(y), QString::fromUtf8(m), QString(), QString(), QString()).outcome, outcome);
        EXPECT_EQ(rules.shownCodes().size(), 2u);
    }
    EXPECT_EQ(AllReadings(db).size(), 4);
}

TEST_F(SlipGRulesTest, AreaAndCustomerBoxesAreReadAsNumValReadsThem)
{
    // A fraction names no area and no customer: nothing is shown or created
    // (rounded, "0.5" would be "no area" and create every customer's month).
    struct Case {
        const char* area;
        const char* customer;
        std::vector<std::int32_t> shown;
    };
    const Case cases[] = {
        {"0.5", "", {}},  {"1.5", "", {}},   {"", "1.5", {}},       {"", "2.5", {}},
        {"1.0", "", {2, 1}}, {"2-1", "", {3}}, {"", "3,0", {}}, {"", "0003", {3}},
    };
    for (const Case& c : cases) {
        db.exec(QStringLiteral("DELETE FROM Dgd WHERE Nendo=2011 AND Getudo=3"));
        const auto shown = rules.DispList(QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("20"),
                                          QString::fromUtf8(c.area), QString::fromUtf8(c.customer));
        ASSERT_EQ(shown.outcome, SlipGRules::Outcome::Shown);
        EXPECT_EQ(rules.shownCodes(), c.shown) << c.area << "/" << c.customer;
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Dgd WHERE Nendo=2011 AND Getudo=3")).toInt64(),
                  static_cast<std::int64_t>(c.shown.size()))
            << c.area << "/" << c.customer;
    }
}

TEST_F(SlipGRulesTest, CustomersOfAnAreaWithoutARowAreNamedNotCreated)
{
    showArea1();
    AddCustomer(db, 4, "高橋", 1, 30);
    const auto shown = rules.DispList(QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("20"), QStringLiteral("1"),
                                      QString());
    EXPECT_FALSE(shown.created);
    EXPECT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.notice,
              QStringLiteral("次の得意先にはこの月の検針がありません。コードを入れて表示すると作成します。\n4 高橋"));
    EXPECT_EQ(AllReadings(db).size(), 4);

    // Shown alone, the customer gets its row.
    const auto alone = rules.DispList(QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("20"), QString(),
                                      QStringLiteral("4"));
    EXPECT_TRUE(alone.created);
    ASSERT_EQ(alone.rows.size(), 1u);
    EXPECT_EQ(alone.rows[0].cells[ColZenkai], QStringLiteral("0.0"));

    // Many missing customers: the first ten by delivery order, then their number.
    for (int c = 100; c < 112; ++c) AddCustomer(db, c, "新規", 1, c);
    const QString notice = rules.DispList(QStringLiteral("2011"), QStringLiteral("3"), QString(), QStringLiteral("1"),
                                          QString()).notice;
    EXPECT_TRUE(notice.contains(QStringLiteral("\n109 新規\nほか 2 件"))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("110 新規")));
}

TEST_F(SlipGRulesTest, UsageAndChargeOfARow)
{
    showArea1();
    struct Case {
        const char* zenkai;
        const char* koukan;
        const char* koukanGo;
        const char* konkai;
        const char* suu;
        const char* gaku;
        bool message;
    };
    const Case cases[] = {
        {"1,000.0", "1,050.0", ".", "30.0", "80.0", "37,550", false},      // the old meter's 50 and the new one's 30
        {"1,000.0", "1,050.0", "5.", "30.0", "75.0", "35,300", false},
        {"1,200.0", ".", ".", "1,234.5", "34.5", "17,075", false},
        {"1,200.0", ".", ".", "1234.56", "34.6", "17,102", false},         // priced exactly, shown with one decimal
        {"1,200.0", ".", ".", "0.0", "-1,200.0", "0", false},              // not read yet: no band, no message
        {"1,200.0", ".", ".", "1212-3", "12.0", "6,950", false},           // read as 1212, never 1209
        {"1.2.3", "--", "-", "10", "8.8", "5,684", false},
        {"0", ".", ".", "150", "150.0", "0", true},                        // above the last band
    };
    for (const Case& c : cases) {
        SlipGRow row;
        row.cells[ColCode] = QStringLiteral("1");
        row.cells[ColZenkai] = QString::fromUtf8(c.zenkai);
        row.cells[ColKoukan] = QString::fromUtf8(c.koukan);
        row.cells[ColKoukanGo] = QString::fromUtf8(c.koukanGo);
        row.cells[ColKonkai] = QString::fromUtf8(c.konkai);
        const auto p = rules.Compute(row);
        EXPECT_EQ(p.suu, QString::fromUtf8(c.suu)) << c.konkai;
        EXPECT_EQ(p.gaku, QString::fromUtf8(c.gaku)) << c.konkai;
        EXPECT_EQ(!p.message.isEmpty(), c.message) << c.konkai;
    }
    SlipGRow unpriced;
    unpriced.cells[ColCode] = QStringLiteral("1");
    unpriced.cells[ColKonkai] = QStringLiteral("150");
    EXPECT_EQ(rules.Compute(unpriced).message,
              QStringLiteral("コード 1 の使用量 150.0 を料金表で計算できません。料金を入れて下さい。"));

    EXPECT_TRUE(rules.DayFits(QStringLiteral("31")));
    EXPECT_FALSE(rules.DayFits(QStringLiteral("32")));
    EXPECT_FALSE(rules.DayFits(QString()));
    showArea1("4");
    EXPECT_FALSE(rules.DayFits(QStringLiteral("31")));
    EXPECT_TRUE(rules.DayFits(QStringLiteral("15")));
}

TEST_F(SlipGRulesTest, SaveWritesTheGridUnderTheMonthShown)
{
    AddReading(db, 2011, 3, 3, "10", "20", "10", "6255", 7);  // another area's reading of the month
    std::vector<SlipGRow> rows = showArea1();
    rows[0].cells[ColKonkai] = QStringLiteral("512-3");
    rows[0].cells[ColSuu] = QStringLiteral("12.0");
    rows[0].cells[ColGaku] = QStringLiteral("6,950");
    rows[0].cells[ColHi] = QStringLiteral("15");
    rows[0].dayEdited = true;
    rows[1].cells[ColKoukan] = QStringLiteral("1,250.");
    rows[1].cells[ColKoukanGo] = QStringLiteral(".");
    rows[1].cells[ColKonkai] = QStringLiteral("3.5");
    rows[1].cells[ColSuu] = QStringLiteral("19.0");
    rows[1].cells[ColGaku] = QStringLiteral("10,550");
    rows[1].cells[ColHi] = QStringLiteral("3");  // shown, not entered: the day box's day
    // A row deleted elsewhere after 表示 is written again.
    db.exec(QStringLiteral("DELETE FROM Dgd WHERE Nendo=2011 AND Getudo=3 AND Deal=1"));
    ASSERT_TRUE(rules.SaveList(QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("25"), rows));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(AllReadings(db), (QStringList{"2010 11 1 1000 0 0 1234.5 0 0 0", "2011 1 2 400 0 0 500 0 0 0",
                                            "2011 3 1 1234.5 1250 0 3.5 19 10550 25",
                                            "2011 3 2 500 0 0 512 12 6950 15", "2011 3 3 10 0 0 20 10 6255 7"}));

    // An empty grid writes nothing and clears.
    EXPECT_TRUE(rules.SaveList(QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("25"), {}));
    EXPECT_EQ(AllReadings(db).size(), 5);
}

TEST_F(SlipGRulesTest, RefusedSavesWriteNothing)
{
    struct Case {
        const char* what;
        const char* year;
        const char* month;
        const char* day;
        const char* enteredDay;  // the 検針日 entered in the second row, or none
        QString message;
    };
    const Case cases[] = {
        {"30 February", "2011", "2", "30", nullptr, kBadDate},
        {"no day", "2011", "2", "", nullptr, kBadDate},
        {"not a day", "2011", "2", "x", nullptr, kBadDate},
        {"the month box changed", "2011", "3", "25", nullptr, kSaveOtherMonth},
        {"the year box changed", "2012", "2", "25", nullptr, kSaveOtherMonth},
        {"an entered day outside the month", "2011", "2", "25", "30",
         QStringLiteral("2行目（コード 1）の検針日を正しく入れて下さい。")},
    };
    for (const Case& c : cases) {
        std::vector<SlipGRow> rows = showArea1("2");
        for (SlipGRow& r : rows) r.cells[ColKonkai] = QStringLiteral("1,300.0");
        if (c.enteredDay) {
            rows[1].cells[ColHi] = QString::fromUtf8(c.enteredDay);
            rows[1].dayEdited = true;
        }
        const QStringList before = AllReadings(db);
        dialogs.clear();
        EXPECT_FALSE(rules.SaveList(QString::fromUtf8(c.year), QString::fromUtf8(c.month), QString::fromUtf8(c.day), rows))
            << c.what;
        EXPECT_EQ(dialogs.alerts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(AllReadings(db), before) << c.what;
    }
}

TEST_F(SlipGRulesTest, CellsThatCannotBeStoredAreRefusedNamingTheirRowAndColumn)
{
    struct Case {
        SlipGColumn col;
        const char* text;
        const char* message;  // empty: stored
    };
    const Case cases[] = {
        {ColKonkai, "12345678901234567890", "2行目（コード 1）の今回検針値「12345678901234567890」は大きすぎて保存できません。"},
        {ColGaku, "-922,337,203,685,477.5809", "2行目（コード 1）の料金「-922,337,203,685,477.5809」は大きすぎて保存できません。"},
        {ColGaku, "abc", "2行目（コード 1）の料金「abc」は数字で入れてください。"},
        {ColZenkai, "１２３", "2行目（コード 1）の前回検針値「１２３」は数字で入れてください。"},
        {ColKoukanGo, "-", "2行目（コード 1）の交換後の値「-」は数字で入れてください。"},
        {ColSuu, "'; DROP", "2行目（コード 1）の使用量「'; DROP」は数字で入れてください。"},
        {ColKoukan, ".", ""},  // the exchange columns' own 0
        {ColGaku, "", ""},
        {ColGaku, "922,337,203,685,477", ""},
    };
    for (const Case& c : cases) {
        std::vector<SlipGRow> rows = showArea1();
        rows[1].cells[c.col] = QString::fromUtf8(c.text);
        const QStringList before = AllReadings(db);
        dialogs.clear();
        const QString message = QString::fromUtf8(c.message);
        // The same refusal when the cell is committed and when the grid is saved.
        EXPECT_EQ(SlipGRules::CellRefusal(2, QStringLiteral("1"), c.col, rows[1].cells[c.col]), message) << c.text;
        EXPECT_EQ(rules.SaveList(QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("25"), rows), message.isEmpty())
            << c.text;
        if (message.isEmpty()) continue;
        EXPECT_EQ(dialogs.alerts(), QStringList{message}) << c.text;
        EXPECT_EQ(AllReadings(db), before) << c.text;
    }
    EXPECT_TRUE(AllReadings(db).contains(QStringLiteral("2011 3 1 1234.5 0 0 0 0 922337203685477 25")));
    // Columns the grid never stores from a typed text are not refused.
    EXPECT_EQ(SlipGRules::CellRefusal(1, QStringLiteral("1"), ColName, QStringLiteral("abc")), QString());
    EXPECT_EQ(SlipGRules::CellRefusal(1, QStringLiteral("1"), ColHi, QStringLiteral("abc")), QString());

    // Readings whose usage lies beyond the range: an error, no usage.
    SlipGRow row;
    row.cells[ColCode] = QStringLiteral("1");
    row.cells[ColZenkai] = QStringLiteral("-922,337,203,685,477");
    row.cells[ColKonkai] = QStringLiteral("922,337,203,685,477");
    EXPECT_THROW(rules.Compute(row), CurrencyOverflow);
}

TEST_F(SlipGRulesTest, DeleteRemovesTheShownCustomersOfTheShownMonthOnly)
{
    AddReading(db, 2011, 3, 3, "10", "20");
    AddReading(db, 2011, 3, 6, "10", "20");  // a customer without an area
    showArea1();
    const QStringList before = AllReadings(db);

    // Boxes naming another month: refused before the question.
    EXPECT_FALSE(rules.DeleteList(QStringLiteral("2011"), QStringLiteral("4")));
    EXPECT_EQ(dialogs.alerts(), QStringList{kDeleteOtherMonth});
    EXPECT_TRUE(dialogs.questions().isEmpty());
    // "いいえ", and closing the question: nothing.
    dialogs.clear();
    dialogs.answer(true);
    EXPECT_FALSE(rules.DeleteList(QStringLiteral("2011"), QStringLiteral("3")));
    EXPECT_FALSE(rules.DeleteList(QStringLiteral("2011"), QStringLiteral("3")));
    EXPECT_EQ(AllReadings(db), before);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[0].kind, DialogCall::GyakuConfirm);
    EXPECT_EQ(dialogs.calls[0].msg, QStringLiteral("この月度の検針を削除します。"));
    EXPECT_EQ(dialogs.calls[0].opt1, QStringLiteral("いいえ"));
    EXPECT_EQ(dialogs.calls[0].opt2, QStringLiteral("削除"));

    dialogs.clear();
    dialogs.answer(false);  // 削除
    EXPECT_TRUE(rules.DeleteList(QStringLiteral("2011"), QStringLiteral("3")));
    EXPECT_EQ(AllReadings(db), (QStringList{"2010 11 1 1000 0 0 1234.5 0 0 0", "2011 1 2 400 0 0 500 0 0 0",
                                            "2011 3 3 10 0 0 20 0 0 0", "2011 3 6 10 0 0 20 0 0 0"}));

    // An empty grid deletes nothing and asks nothing.
    dialogs.clear();
    rules.ClrList(QDate(2011, 3, 9));
    EXPECT_FALSE(rules.DeleteList(QStringLiteral("2011"), QStringLiteral("3")));
    const auto none = rules.DispList(QStringLiteral("2011"), QStringLiteral("3"), QString(), QString(), QStringLiteral("99"));
    EXPECT_TRUE(none.rows.empty());
    EXPECT_FALSE(rules.DeleteList(QStringLiteral("2011"), QStringLiteral("3")));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(AllReadings(db).size(), 4);
}

TEST_F(SlipGRulesTest, EachWriteIsOneTransaction)
{
    // The second customer's row fails, after the first one was written.
    db.exec(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON Dgd WHEN NEW.Deal=1 AND NEW.Nendo=2011 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = AllReadings(db);
    EXPECT_THROW(rules.DispList(QStringLiteral("2011"), QStringLiteral("3"), QString(), QStringLiteral("1"), QString()),
                 DbError);
    EXPECT_EQ(AllReadings(db), before);

    db.exec(QStringLiteral("DROP TRIGGER refuse_insert"));
    std::vector<SlipGRow> rows = showArea1();
    const QStringList created = AllReadings(db);
    for (SlipGRow& r : rows) r.cells[ColKonkai] = QStringLiteral("1,300.0");
    db.exec(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON Dgd WHEN NEW.Deal=1 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The save rewrites a row that is there in place.
    db.exec(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON Dgd WHEN NEW.Deal=1 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(rules.SaveList(QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("20"), rows), DbError);
    EXPECT_EQ(AllReadings(db), created);

    db.exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON Dgd WHEN OLD.Deal=1 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialogs.answer(false);
    EXPECT_THROW(rules.DeleteList(QStringLiteral("2011"), QStringLiteral("3")), DbError);
    EXPECT_EQ(AllReadings(db), created);
}

TEST_F(SlipGRulesTest, CellTextsAndTheExport)
{
    EXPECT_EQ(SlipGRules::MeterText(Currency()), QStringLiteral("0.0"));
    EXPECT_EQ(SlipGRules::MeterText(Cur("1234.56")), QStringLiteral("1,234.6"));
    EXPECT_EQ(SlipGRules::ExchangeText(Currency()), QStringLiteral("."));
    EXPECT_EQ(SlipGRules::ExchangeText(Cur("1234")), QStringLiteral("1,234."));
    EXPECT_EQ(SlipGRules::ExchangeText(Cur("1050.25")), QStringLiteral("1,050.3"));
    EXPECT_EQ(SlipGRules::GakuText(Cur("1234567.5")), QStringLiteral("1,234,568"));
    EXPECT_EQ(SlipGRules::DayText(0), QString());
    EXPECT_EQ(SlipGRules::DayText(7), QStringLiteral("7"));

    EXPECT_FALSE(SlipGRules::ExcelList(0, QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("25"),
                                       QStringLiteral("1"), QStringLiteral("東町")));
    const auto x = SlipGRules::ExcelList(2, QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("25"),
                                         QStringLiteral("1"), QStringLiteral("東町"));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->title, QStringLiteral("検針入力一覧"));
    EXPECT_EQ(x->cond1, QStringLiteral("ルート : 1 : 東町"));
    EXPECT_EQ(x->cond2, QStringLiteral("2011/3/25"));
}
