#include "entry/SlipRules.h"

#include "EntryFixture.h"

using namespace kavro;
using R = SlipRules;

namespace {

struct Slips : test::EntryFixture {
    SlipRules rules{db};

    Slips() { rules.init(QDate(2011, 3, 25)); }

    // A slip typed on screen: number, date, customer and (line, code, name,
    // quantity, price, amount) for the lines given.
    struct Line { int n; QString code, name, suu, tanka, gaku; };
    void type(const QString& dno, const QString& date, const QString& deal, std::initializer_list<Line> lines)
    {
        rules.ClrSlip();
        rules.box[R::Dno] = dno;
        rules.box[R::Date] = date;
        rules.box[R::Deal] = deal;
        for (const Line& l : lines) {
            rules.box[R::CodeBox(l.n)] = l.code;
            rules.box[R::NameBox(l.n)] = l.name;
            rules.box[R::SuuBox(l.n)] = l.suu;
            rules.box[R::TankaBox(l.n)] = l.tanka;
            rules.box[R::GakuBox(l.n)] = l.gaku;
        }
    }
    QString stored()
    {
        return rows(QStringLiteral("SELECT Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Suu, Tanka/10000, Gaku/10000, Nendo, "
                                   "Getudo, CreateAuto FROM Dud ORDER BY Dno, Eda"));
    }
    void lease(int dno, int deal)
    {
        db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, Nendo, Getudo, CreateAuto) "
                               "VALUES (?, 1, '2011-03-31', ?, 0, 'ACUリース代', ?, 2011, 3, 1), "
                               "(?, 2, '2011-03-31', ?, 0, '警報機リース代', ?, 2011, 3, 1)"),
                {dno, deal, yen(500), dno, deal, yen(300)});
    }
    QStringList line(int n) const
    {
        return {rules.box[R::CodeBox(n)], rules.box[R::NameBox(n)], rules.box[R::SuuBox(n)], rules.box[R::TankaBox(n)],
                rules.box[R::GakuBox(n)]};
    }
};

}  // namespace

TEST_F(Slips, NumberingStartsAtOneAndFollowsTheHighest)
{
    EXPECT_EQ(rules.box[R::Dno], QStringLiteral("1"));
    EXPECT_EQ(rules.box[R::Date], QStringLiteral("2011/03/25"));
    EXPECT_EQ(rules.focusBox, R::Dno);
    type(QStringLiteral("7"), QStringLiteral("2011/03/25"), QStringLiteral("1"), {{1, "10", "調整器", "", "", "100"}});
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_EQ(rules.box[R::Dno], QStringLiteral("8"));  // cleared with the next free number
    EXPECT_EQ(rules.box[R::Deal], QString());
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(Slips, BillingMonthFromTheClosingDay)
{
    const struct { const char* date; const char* deal; int nendo, getudo; } cases[] = {
        {"2011/03/20", "1", 2011, 3},  // on the closing day
        {"2011/03/21", "1", 2011, 4},  // the day after
        {"2011/12/21", "1", 2012, 1},  // December into January
        {"2011/03/31", "2", 2011, 3},  // closing at the month's end
        {"2011/03/01", "3", 2011, 4},  // no closing day: always the next month
        {"3/29", "2", 2011, 3},        // month/day takes this year
    };
    int dno = 1;
    for (const auto& c : cases) {
        type(QString::number(dno), QString::fromUtf8(c.date), QString::fromUtf8(c.deal), {{1, "10", "調整器", "", "", "1"}});
        ASSERT_TRUE(rules.SaveSlip()) << c.date;
        EXPECT_EQ(rows(QStringLiteral("SELECT Nendo, Getudo FROM Dud WHERE Dno=%1").arg(dno)),
                  QStringLiteral("%1|%2").arg(c.nendo).arg(c.getudo))
            << c.date << " customer " << c.deal;
        ++dno;
    }
}

TEST_F(Slips, LinesOnOneAndThreeAreStoredAndReloaded)
{
    type(QStringLiteral("5"), QStringLiteral("2011/03/25"), QStringLiteral("1"),
         {{1, "10", "調整器", "1.5", "1,000", "1,500"}, {3, "", "O'Neil's \"ホース\"", "", "", "-500"}});
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_EQ(stored(), QStringLiteral("5|1|2011-03-25|1|10|調整器|1.5|1000|1500|2011|4|0 "
                                       "5|3|2011-03-25|1|0|O'Neil's \"ホース\"|0|0|-500|2011|4|0"));

    rules.box[R::Dno] = QStringLiteral("5");
    rules.ShowSlip();
    EXPECT_EQ(rules.sNamae, QStringLiteral("山田"));
    EXPECT_EQ(rules.box[R::Date], QStringLiteral("2011/03/25"));
    EXPECT_EQ(rules.box[R::Deal], QStringLiteral("1"));
    EXPECT_EQ(line(1), (QStringList{"10", "調整器", "1.5", "1,000", "1,500"}));
    EXPECT_EQ(line(2), (QStringList{"0", "O'Neil's \"ホース\"", "", "", "-500"}));
    EXPECT_EQ(line(3), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(rules.focusBox, -1);

    // Saved again as loaded: lines 1 and 2, without a question.
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Eda, HinNamae FROM Dud ORDER BY Eda")),
              QStringLiteral("1|調整器 2|O'Neil's \"ホース\""));
}

TEST_F(Slips, NumberIsReadOnceAsNumValReadsIt)
{
    type(QStringLiteral("1-1"), QStringLiteral("2011/03/25"), QStringLiteral("1"), {{1, "10", "調整器", "", "", "100"}});
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_EQ(rows(QStringLiteral("SELECT Dno, Eda FROM Dud")), QStringLiteral("1|1"));
    rules.box[R::Dno] = QStringLiteral("1-1");
    rules.ShowSlip();
    EXPECT_EQ(line(1)[1], QStringLiteral("調整器"));
}

TEST_F(Slips, AmountOnlyLinesAreStoredAndEmptyOnesDropped)
{
    type(QStringLiteral("2"), QStringLiteral("2011/03/25"), QStringLiteral("2"),
         {{1, "11", "", "", "", "12,345"},   // a code without name: one blank
          {2, "", "", "", "", "617"},        // a tax line without code or name
          {3, "", "", "2", "100", ""},       // quantity and price but nothing else
          {4, "  ", "  ", "", "", ""}});
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_EQ(rows(QStringLiteral("SELECT Eda, HinCode, '[' || HinNamae || ']', Gaku/10000 FROM Dud ORDER BY Eda")),
              QStringLiteral("1|11|[ ]|12345 2|0|[ ]|617"));

    // A slip saved with nothing to store loses all its lines.
    rules.box[R::Dno] = QStringLiteral("2");
    rules.ShowSlip();
    for (int n = 1; n <= R::Lines; ++n)
        for (int b : {R::CodeBox(n), R::NameBox(n), R::GakuBox(n)}) rules.box[b].clear();
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_EQ(stored(), QString());
}

TEST_F(Slips, RefusalsChangeNothing)
{
    type(QStringLiteral("3"), QStringLiteral("2011/03/01"), QStringLiteral("2"), {{1, "10", "既存", "", "", "10"}});
    ASSERT_TRUE(rules.SaveSlip());
    lease(4, 1);
    for (int i = 0; i < 7; ++i)
        db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Deal, Gaku, CreateAuto) VALUES (6, ?, 1, ?, 0)"), {i + 1, yen(1)});
    const QString before = stored();

    const struct { const char* dno; const char* date; const char* deal; const char* gaku1; const char* gaku3; const char* message; int focus; } cases[] = {
        {"", "2011/03/25", "1", "100", "", "伝票番号は不正です。", R::Dno},
        {"abc", "2011/03/25", "1", "100", "", "伝票番号は不正です。", R::Dno},
        {"9", "2011/02/30", "1", "100", "", "日付が不正です。", R::Date},
        {"9", "", "1", "100", "", "日付が不正です。", R::Date},
        {"9", "2011/03/25", "", "100", "", "得意先が選択されていません。", R::Deal},
        {"9", "2011/03/25", "99", "100", "", "この得意先は登録されていません。", R::Deal},
        {"4", "2011/03/25", "1", "100", "", "自動で作成された伝票は修正できません。", -1},
        {"6", "2011/03/25", "1", "100", "", "この伝票番号には7行が保存されています。画面には6行までしか表示できないため、この画面では保存できません。", -1},
        {"9", "2011/03/25", "1", "*5", "", "1行目の金額が「*」のままです。消費税は金額欄で Enter を押して計算してください。", R::GakuBox(1)},
        {"9", "2011/03/25", "1", "100", " *8", "3行目の金額が「*」のままです。消費税は金額欄で Enter を押して計算してください。", R::GakuBox(3)},
        // Numbers that no column holds, and amounts without any digit.
        {"12345678901", "2011/03/25", "1", "100", "", "伝票番号は不正です。", R::Dno},
        {"9", "2011/03/25", "12345678901", "100", "", "この得意先は登録されていません。", R::Deal},
        {"9", "2011/03/25", "1", "12345678901234567890", "", "1行目の金額「12345678901234567890」は大きすぎて保存できません。", R::GakuBox(1)},
        {"9", "2011/03/25", "1", "100", "abc", "3行目の金額「abc」は数字で入れてください。", R::GakuBox(3)},
        {"9", "2011/03/25", "1", "１２３", "", "1行目の金額「１２３」は数字で入れてください。", R::GakuBox(1)},
        {"9", "2011/03/25", "1", "'; DROP", "", "1行目の金額「'; DROP」は数字で入れてください。", R::GakuBox(1)},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        type(QString::fromUtf8(c.dno), QString::fromUtf8(c.date), QString::fromUtf8(c.deal),
             {{1, "10", "調整器", "", "", QString::fromUtf8(c.gaku1)}, {3, "", "税", "", "", QString::fromUtf8(c.gaku3)}});
        const auto screen = rules.box;
        EXPECT_FALSE(rules.SaveSlip()) << c.message;
        EXPECT_EQ(dialogs.alerts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(rules.focusBox, c.focus) << c.message;
        EXPECT_EQ(rules.box, screen) << c.message;
        EXPECT_EQ(stored(), before) << c.message;
    }
}

TEST_F(Slips, LineNumbersThatCannotBeStoredAreRefusedNamingTheirBox)
{
    const struct { int box; const char* text; const char* message; } cases[] = {
        {R::TankaBox(2), "12345678901234567890", "2行目の単価「12345678901234567890」は大きすぎて保存できません。"},
        {R::SuuBox(2), "-12345678901234567890", "2行目の数量「-12345678901234567890」は大きすぎて保存できません。"},
        {R::GakuBox(2), "922,337,203,685,477.5808", "2行目の金額「922,337,203,685,477.5808」は大きすぎて保存できません。"},
        {R::CodeBox(2), "2147483648", "2行目のコード「2147483648」は大きすぎて保存できません。"},
        {R::TankaBox(2), "abc", "2行目の単価「abc」は数字で入れてください。"},
        {R::SuuBox(2), "-", "2行目の数量「-」は数字で入れてください。"},
        // A line that would be dropped for want of code and name is refused too.
        {R::GakuBox(4), "x", "4行目の金額「x」は数字で入れてください。"},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        type(QStringLiteral("9"), QStringLiteral("2011/03/25"), QStringLiteral("1"),
             {{1, "10", "調整器", "1", "100", "100"}, {2, "11", "ホース", "2", "300", "600"}});
        rules.box[c.box] = QString::fromUtf8(c.text);
        const auto screen = rules.box;
        EXPECT_FALSE(rules.SaveSlip()) << c.text;
        EXPECT_EQ(dialogs.alerts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(rules.focusBox, c.box) << c.text;
        EXPECT_EQ(rules.box, screen) << c.text;
        EXPECT_EQ(stored(), QString()) << c.text;
    }

    // The ends of the range themselves are amounts; "0" and "-0" read 0.
    dialogs.clear();
    type(QStringLiteral("9"), QStringLiteral("2011/03/25"), QStringLiteral("1"),
         {{1, "10", "最大", "", "922,337,203,685,477.5807", "922,337,203,685,477"}, {2, "", "零", "-0", "0", "-0"},
          {3, "", "", "", "", "0"}});
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Eda, Suu, Tanka, Gaku FROM Dud ORDER BY Eda")),
              QStringLiteral("1|0|9223372036854775807|9223372036854770000 2|0|0|0"));
}

TEST_F(Slips, ALineSavedUnchangedKeepsItsStoredValues)
{
    // Stored with more digits than the boxes show: 12.345 shows as 12.3,
    // the price 1,000.5 as 1,001 and the amount 12,345.6789 as 12,346.
    db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Suu, Tanka, Gaku, Nendo, Getudo, CreateAuto) "
                           "VALUES (5, 1, '2011-03-25', 1, 10, '調整器', 12.345, ?, ?, 2011, 4, 0), "
                           "(5, 2, '2011-03-25', 1, 11, 'ホース', 2.25, ?, ?, 2011, 4, 0)"),
            {Currency::fromRaw(10005000), Currency::fromRaw(123456789), Currency::fromYen(100), Currency::fromYen(225)});
    rules.box[R::Dno] = QStringLiteral("5");
    rules.ShowSlip();
    EXPECT_EQ(line(1), (QStringList{"10", "調整器", "12.3", "1,001", "12,346"}));

    // Line 1 untouched, line 2's quantity retyped, the date changed.
    rules.box[R::SuuBox(2)] = QStringLiteral("3");
    rules.box[R::Date] = QStringLiteral("2011/03/10");
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_TRUE(dialogs.calls.empty());
    // Amounts in ten-thousandths of a yen.
    EXPECT_EQ(rows(QStringLiteral("SELECT Eda, Hizuke, HinCode, HinNamae, Suu, Tanka, Gaku, Getudo FROM Dud ORDER BY Eda")),
              QStringLiteral("1|2011-03-10|10|調整器|12.345|10005000|123456789|3 2|2011-03-10|11|ホース|3|1000000|2250000|3"));

    // Loaded again and saved unchanged: nothing moves.
    rules.box[R::Dno] = QStringLiteral("5");
    rules.ShowSlip();
    const QString before = stored();
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_EQ(stored(), before);

    // A line typed back to what the load showed is unchanged too; one typed
    // differently is read from its boxes.
    rules.box[R::Dno] = QStringLiteral("5");
    rules.ShowSlip();
    rules.box[R::SuuBox(1)] = QStringLiteral("12.30");
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_EQ(rows(QStringLiteral("SELECT Suu, Tanka/10000, Gaku/10000 FROM Dud WHERE Eda=1")), QStringLiteral("12.3|1001|12346"));
}

TEST_F(Slips, SavingOverAnotherStoredSlipAsksFirst)
{
    type(QStringLiteral("3"), QStringLiteral("2011/03/01"), QStringLiteral("2"), {{1, "10", "鈴木さんの", "", "", "10"}});
    ASSERT_TRUE(rules.SaveSlip());
    const QString before = stored();

    // Typed under number 3 without loading it: "いいえ" keeps both.
    type(QStringLiteral("3"), QStringLiteral("2011/03/25"), QStringLiteral("1"), {{1, "11", "山田さんの", "", "", "20"}});
    const auto screen = rules.box;
    dialogs.answer(true);
    EXPECT_FALSE(rules.SaveSlip());
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, test::DialogCall::GyakuConfirm);
    EXPECT_EQ(dialogs.calls[0].msg, QStringLiteral("伝票番号3には別の売上伝票が保存されています。上書きしますか？"));
    EXPECT_EQ(dialogs.calls[0].opt1, QStringLiteral("いいえ"));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(rules.box, screen);
    // Closing the question keeps them too.
    dialogs.clear();
    EXPECT_FALSE(rules.SaveSlip());
    EXPECT_EQ(stored(), before);
    // The other option replaces the slip.
    dialogs.clear();
    dialogs.answer(false);
    EXPECT_TRUE(rules.SaveSlip());
    EXPECT_EQ(rows(QStringLiteral("SELECT Dno, Deal, HinNamae FROM Dud")), QStringLiteral("3|1|山田さんの"));

    // A slip loaded, then changed elsewhere before the save, asks as well.
    rules.box[R::Dno] = QStringLiteral("3");
    rules.ShowSlip();
    db.exec(QStringLiteral("UPDATE Dud SET Gaku=0 WHERE Dno=3"));
    dialogs.clear();
    dialogs.answer(true);
    EXPECT_FALSE(rules.SaveSlip());
    EXPECT_EQ(dialogs.questions().size(), 1);
}

TEST_F(Slips, LeaseSlipIsShownRefusedAndDeletable)
{
    lease(4, 1);
    rules.box[R::Dno] = QStringLiteral("4");
    rules.ShowSlip();
    EXPECT_EQ(rules.box[R::Date], QStringLiteral("2011/03/31"));
    EXPECT_EQ(line(1), (QStringList{"0", "ACUリース代", "", "", "500"}));
    EXPECT_EQ(line(2), (QStringList{"0", "警報機リース代", "", "", "300"}));
    const auto screen = rules.box;
    const QString before = stored();
    EXPECT_FALSE(rules.SaveSlip());
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("自動で作成された伝票は修正できません。")});
    EXPECT_EQ(rules.box, screen);
    EXPECT_EQ(stored(), before);

    // 削除 asks; "いいえ" keeps it, "はい" removes it.
    dialogs.clear();
    dialogs.answer(false);
    EXPECT_FALSE(rules.DelSlip());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(rules.box, screen);
    dialogs.answer(true);
    EXPECT_TRUE(rules.DelSlip());
    EXPECT_EQ(dialogs.questions(), (QStringList{"この売上伝票を削除します。", "この売上伝票を削除します。"}));
    EXPECT_EQ(stored(), QString());
    EXPECT_EQ(rules.box[R::Dno], QStringLiteral("1"));
}

TEST_F(Slips, MoreLinesThanTheScreenAreShownWithAMessage)
{
    for (int i = 1; i <= 8; ++i)
        db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, CreateAuto) "
                               "VALUES (2, ?, '2011-03-01', 1, 0, ?, ?, 0)"),
                {i, QStringLiteral("品%1").arg(i), yen(i)});
    rules.box[R::Dno] = QStringLiteral("2");
    rules.ShowSlip();
    EXPECT_EQ(dialogs.alerts(),
              QStringList{QStringLiteral("この伝票番号には8行が保存されています。画面には6行までしか表示できないため、この画面では保存できません。")});
    EXPECT_EQ(line(6)[1], QStringLiteral("品6"));
    dialogs.clear();
    EXPECT_FALSE(rules.SaveSlip());
    EXPECT_EQ(dialogs.alerts().size(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Dud")).toInt(), 8);
}

TEST_F(Slips, ANumberWithoutSlipKeepsTheTypedNumber)
{
    type(QStringLiteral("12"), QStringLiteral("2011/01/05"), QStringLiteral("1"), {{2, "10", "x", "", "", "5"}});
    rules.sNamae = QStringLiteral("山田");
    rules.ShowSlip();
    EXPECT_EQ(rules.box[R::Dno], QStringLiteral("12"));
    EXPECT_EQ(rules.box[R::Date], QStringLiteral("2011/03/25"));
    EXPECT_EQ(rules.box[R::Deal], QString());
    EXPECT_EQ(line(2), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(rules.sNamae, QString());
}

TEST_F(Slips, PreviousAndNext)
{
    for (int dno : {3, 5, 9})
        db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinNamae, CreateAuto) VALUES (?, 1, '2011-03-01', 1, ?, 0)"),
                {dno, QStringLiteral("伝票%1").arg(dno)});
    const struct { const char* from; bool right; const char* to; const char* name; } cases[] = {
        {"5", false, "3", "伝票3"}, {"5", true, "9", "伝票9"}, {"4", true, "5", "伝票5"},
        {"", true, "3", "伝票3"},   // an empty box counts as 0
        {"3", false, "10", ""},     // below the lowest: a new slip
        {"", false, "10", ""},
        {"9", true, "10", ""},      // above the highest
    };
    for (const auto& c : cases) {
        rules.ClrSlip();
        rules.box[R::Dno] = QString::fromUtf8(c.from);
        c.right ? rules.cmdRight_Click() : rules.cmdLeft_Click();
        EXPECT_EQ(rules.box[R::Dno], QString::fromUtf8(c.to)) << c.from << (c.right ? " →" : " ←");
        EXPECT_EQ(rules.box[R::NameBox(1)], QString::fromUtf8(c.name)) << c.from;
    }
}

TEST_F(Slips, EnterInTheBoxes)
{
    // The date is rewritten; a text that names no date is refused and kept.
    rules.box[R::Date] = QStringLiteral("2011.3.5");
    EXPECT_TRUE(rules.DateEnter());
    EXPECT_EQ(rules.box[R::Date], QStringLiteral("2011/03/05"));
    for (const char* bad : {"2011/13/01", "abc", ""}) {
        dialogs.clear();
        rules.box[R::Date] = QString::fromUtf8(bad);
        EXPECT_FALSE(rules.DateEnter());
        EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("日付が不正です。")});
        EXPECT_EQ(rules.box[R::Date], QString::fromUtf8(bad));
        EXPECT_EQ(rules.focusBox, R::Date);
    }

    rules.box[R::Deal] = QStringLiteral("2");
    rules.DealEnter();
    EXPECT_EQ(rules.sNamae, QStringLiteral("鈴木"));
    rules.box[R::Deal] = QStringLiteral("77");
    rules.DealEnter();
    EXPECT_EQ(rules.sNamae, QStringLiteral(" "));

    // A product code fills name and price; an unknown one a blank and nothing.
    rules.box[R::NameBox(2)] = QStringLiteral("typed before");
    rules.box[R::CodeBox(2)] = QStringLiteral("11");
    rules.CodeEnter(2);
    EXPECT_EQ(rules.box[R::NameBox(2)], QStringLiteral("ホース"));
    EXPECT_EQ(rules.box[R::TankaBox(2)], QStringLiteral("334"));  // 333.5 as "###,###"
    rules.box[R::CodeBox(2)] = QStringLiteral("99");
    rules.CodeEnter(2);
    EXPECT_EQ(rules.box[R::NameBox(2)], QStringLiteral(" "));
    EXPECT_EQ(rules.box[R::TankaBox(2)], QString());

    // Price × quantity into the amount; "*8" on the next line, none on line 1.
    rules.box[R::SuuBox(1)] = QStringLiteral("1");
    rules.box[R::TankaBox(1)] = QStringLiteral("12,345");
    rules.TankaEnter(1);
    EXPECT_EQ(rules.box[R::GakuBox(1)], QStringLiteral("12,345"));
    rules.box[R::GakuBox(2)] = QStringLiteral("*8");
    rules.GakuEnter(2);
    EXPECT_EQ(rules.box[R::GakuBox(2)], QStringLiteral("987"));
    rules.box[R::GakuBox(1)] = QStringLiteral("*5");
    rules.GakuEnter(1);
    EXPECT_EQ(rules.box[R::GakuBox(1)], QStringLiteral("*5"));
}

TEST(SlipLineRules, LineAmountIsCutToWholeYen)
{
    const struct { const char* suu; const char* tanka; const char* amount; } cases[] = {
        {"1.5", "1,000", "1,500"}, {"0.3", "333", "99"}, {"", "1,000", ""}, {"3", "", ""},
        {"-1.5", "333", "-499"},   // toward zero, not down
        {"2", "0.75", "1"},        {"1,000", "1,000", "1,000,000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlipRules::LineAmount(QString::fromUtf8(c.suu), QString::fromUtf8(c.tanka)), QString::fromUtf8(c.amount))
            << c.suu << " × " << c.tanka;
}

TEST(SlipLineRules, AnAmountBeyondTheRangeIsAnError)
{
    EXPECT_EQ(SlipRules::LineAmount(QStringLiteral("1"), QStringLiteral("922,337,203,685,477")),
              QStringLiteral("922,337,203,685,477"));
    EXPECT_THROW(SlipRules::LineAmount(QStringLiteral("10000000000"), QStringLiteral("100000")), CurrencyOverflow);
    EXPECT_THROW(SlipRules::LineAmount(QStringLiteral("-2"), QStringLiteral("922,337,203,685,477")), CurrencyOverflow);
    EXPECT_THROW(SlipRules::TaxLine(QStringLiteral("*200"), QStringLiteral("922,337,203,685,477")), CurrencyOverflow);
}

TEST(SlipLineRules, TaxLineAgainstTheLineAbove)
{
    const struct { const char* amount; const char* above; const char* tax; } cases[] = {
        {"*5", "12,345", "617"},    // 617.25 cut
        {"*8", "12,345", "987"},    // 987.6 cut
        {"*10", "12,345", "1,234"}, // 1,234.5 cut
        {" *5 ", "12,345", "617"},  // blanks around are dropped
        {"*", "12,345", ""},        // rate 0
        {"*5", "", ""},             // nothing above
        {"*5", "-12,345", "-617"},  // a negative line above
        {"*3.5", "1,000", "35"},
    };
    for (const auto& c : cases) {
        const auto tax = SlipRules::TaxLine(QString::fromUtf8(c.amount), QString::fromUtf8(c.above));
        ASSERT_TRUE(tax.has_value()) << c.amount;
        EXPECT_EQ(*tax, QString::fromUtf8(c.tax)) << c.amount << " on " << c.above;
    }
    EXPECT_FALSE(SlipRules::TaxLine(QStringLiteral("500"), QStringLiteral("12,345")).has_value());
    EXPECT_FALSE(SlipRules::TaxLine(QStringLiteral("5*"), QStringLiteral("12,345")).has_value());
}

TEST_F(Slips, SaveIsOneTransaction)
{
    type(QStringLiteral("3"), QStringLiteral("2011/03/25"), QStringLiteral("1"), {{1, "10", "一", "", "", "1"}});
    ASSERT_TRUE(rules.SaveSlip());
    const QString before = stored();
    db.exec(QStringLiteral("CREATE TRIGGER fail2 BEFORE INSERT ON Dud WHEN NEW.Eda = 2 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    rules.box[R::Dno] = QStringLiteral("3");
    rules.ShowSlip();
    rules.box[R::NameBox(2)] = QStringLiteral("二");
    EXPECT_THROW(rules.SaveSlip(), DbError);
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(db.inTransaction());
}
