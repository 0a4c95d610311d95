#include "entry/ReceivablesView.h"
#include "entry/SlipN2Rules.h"

#include "billing/Tto.h"
#include "shell/ActionError.h"
#include "EntryFixture.h"

using namespace kavro;
using R = SlipN2Rules;

namespace {

struct Receipts : test::EntryFixture {
    SlipN2Rules rules{db};

    Receipts()
    {
        db.exec(QStringLiteral("INSERT INTO NyukinKubun (Code, Namae) VALUES (1, '現金'), (2, '口座振替')"));
        rules.init(QDate(2011, 3, 25));
    }
    struct Line { int i; std::optional<int> kubun; QString gaku, naiyo; };
    void type(const QString& dno, const QString& deal, const QString& date, std::initializer_list<Line> lines)
    {
        rules.ClrSlip();
        rules.ebox[R::Number] = dno;
        rules.ebox[R::Customer] = deal;
        rules.ebox[R::Date] = date;
        for (const Line& l : lines) {
            rules.dKubun[l.i] = l.kubun;
            rules.eGaku[l.i] = l.gaku;
            rules.eNaiyo[l.i] = l.naiyo;
        }
    }
    QString stored()
    {
        return rows(QStringLiteral("SELECT Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku/10000, '[' || Naiyo || ']', Kubun "
                                   "FROM Dny ORDER BY Dno, Eda"));
    }
    // Deal|Nendo|Getudo|ZenkaiGaku|NGaku of every totals row.
    QString totals()
    {
        return rows(QStringLiteral("SELECT Deal, Nendo, Getudo, ZenkaiGaku/10000, GGaku/10000, NGaku/10000, SyokiFlg "
                                   "FROM TtoD ORDER BY Deal, Nendo, Getudo"));
    }
    void totalsRow(int deal, int y, int m, std::int64_t zenkai, std::int64_t g, std::int64_t u, std::int64_t n)
    {
        db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                {deal, y, m, yen(zenkai), yen(g), yen(u), yen(g + u), yen(n)});
    }
    void load(int dno)
    {
        rules.ebox[R::Number] = QString::number(dno);
        rules.ShowSlip();
    }
};

}  // namespace

TEST_F(Receipts, ClearingFromTheWorkingDate)
{
    EXPECT_EQ(rules.ebox[R::Number], QStringLiteral("1"));
    EXPECT_EQ(rules.ebox[R::Date], QStringLiteral("2011/03/25"));
    EXPECT_EQ(rules.ebox[R::Year], QStringLiteral("2011"));
    EXPECT_EQ(rules.ebox[R::Month], QStringLiteral("2"));
    EXPECT_EQ(rules.focus, R::Focus::Number);
    rules.working = QDate(2011, 1, 10);
    rules.ClrSlip();
    EXPECT_EQ(rules.ebox[R::Year], QStringLiteral("2010"));
    EXPECT_EQ(rules.ebox[R::Month], QStringLiteral("12"));
}

TEST_F(Receipts, SaveStoresTheKeptLinesAndTheMonthsReceipts)
{
    totalsRow(1, 2011, 3, 1000, 3000, 500, 0);  // carries 4,500 into April
    type(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2011/03/25"),
         {{0, 1, "1,000", "窓口"}, {1, 2, "", "金額なし"}, {2, std::nullopt, "-200", ""}});
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(stored(), QStringLiteral("1|1|2011-03-25|1|2011|4|1000|[窓口]|1 1|2|2011-03-25|1|2011|4|-200|[ ]|0"));
    // The missing April row is created with the balance carried from March.
    EXPECT_EQ(totals(), QStringLiteral("1|2011|3|1000|3000|0|0 1|2011|4|4500|0|800|0"));
    EXPECT_EQ(rules.ebox[R::Number], QStringLiteral("2"));
    EXPECT_EQ(rules.ebox[R::Customer], QString());
    EXPECT_EQ(rules.focus, R::Focus::Customer);

    // A second receipt of the month adds to the existing row only.
    type(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2011/04/02"), {{0, 1, "300", ""}});
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_EQ(totals(), QStringLiteral("1|2011|3|1000|3000|0|0 1|2011|4|4500|0|1100|0"));
}

TEST_F(Receipts, LoadShowsTheLinesInOrder)
{
    type(QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("2011/03/10"), {{0, 2, "1,000", "a"}, {2, 1, "2,500", "c"}});
    ASSERT_TRUE(rules.SaveSlip());
    rules.working = QDate(2011, 6, 1);
    load(4);
    EXPECT_EQ(rules.ebox[R::Date], QStringLiteral("2011/03/10"));
    EXPECT_EQ(rules.working, QDate(2011, 3, 10));
    EXPECT_EQ(rules.ebox[R::Month], QStringLiteral("5"));  // from the working date before the load
    EXPECT_EQ(rules.ebox[R::Customer], QStringLiteral("2"));
    EXPECT_EQ(rules.sNamae, QStringLiteral("鈴木"));
    EXPECT_EQ(rules.dKubun[0], 2);
    EXPECT_EQ(rules.eGaku[1], QStringLiteral("2,500"));
    EXPECT_EQ(rules.eNaiyo[1], QStringLiteral("c"));
    EXPECT_EQ(rules.eGaku[2], QString());
    EXPECT_FALSE(rules.dKubun[2].has_value());
    EXPECT_EQ(rules.sTotal, QString());
    rules.CalcTotal();
    EXPECT_EQ(rules.sTotal, QStringLiteral("3,500"));

    // A number without a receipt gives way to a new number.
    load(40);
    EXPECT_EQ(rules.ebox[R::Number], QStringLiteral("5"));
    EXPECT_EQ(rules.ebox[R::Customer], QString());
}

TEST_F(Receipts, SavedUnderAnotherCustomerRecomputesTheFormerMonth)
{
    type(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2011/03/10"), {{0, 1, "5,000", ""}});
    ASSERT_TRUE(rules.SaveSlip());
    type(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2011/03/12"), {{0, 1, "700", ""}});
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_EQ(totals(), QStringLiteral("1|2011|3|0|0|5700|0"));

    // Receipt 1 moved to customer 2 and into April.
    load(1);
    rules.ebox[R::Customer] = QStringLiteral("2");
    rules.ebox[R::Date] = QStringLiteral("2011/04/05");
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(totals(), QStringLiteral("1|2011|3|0|0|700|0 2|2011|4|0|0|5000|0"));
}

TEST_F(Receipts, DeleteAsksAndRecomputesEveryMonthOfTheLines)
{
    totalsRow(1, 2011, 3, 0, 0, 0, 0);
    totalsRow(2, 2011, 3, 0, 0, 0, 0);
    // Lines of one number under two customers (as other writers may leave them).
    db.exec(QStringLiteral("INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Naiyo, Kubun) VALUES "
                           "(3, 1, '2011-03-01', 1, 2011, 3, ?, ' ', 1), (3, 2, '2011-03-01', 2, 2011, 3, ?, ' ', 1), "
                           "(4, 1, '2011-03-02', 1, 2011, 3, ?, ' ', 1)"),
            {yen(100), yen(200), yen(50)});
    SetNGakuOfMonth(db, 1, 2011, 3, false);
    SetNGakuOfMonth(db, 2, 2011, 3, false);
    load(3);
    // The boxes do not decide which months are recomputed.
    rules.ebox[R::Customer].clear();
    rules.ebox[R::Number] = QStringLiteral("4");
    const QString before = stored();

    EXPECT_FALSE(rules.DelSlip());  // closed: the first option, いいえ
    dialogs.answer(true);
    EXPECT_FALSE(rules.DelSlip());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(rules.ebox[R::Number], QStringLiteral("4"));
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[0].kind, test::DialogCall::GyakuConfirm);
    EXPECT_EQ(dialogs.calls[0].msg, QStringLiteral("伝票番号3の入金伝票を削除します。"));
    EXPECT_EQ(dialogs.calls[0].opt1, QStringLiteral("いいえ"));
    EXPECT_EQ(dialogs.calls[0].opt2, QStringLiteral("削除"));

    dialogs.answer(false);
    EXPECT_TRUE(rules.DelSlip());
    EXPECT_EQ(rows(QStringLiteral("SELECT Dno FROM Dny")), QStringLiteral("4"));
    EXPECT_EQ(totals(), QStringLiteral("1|2011|3|0|0|50|0 2|2011|3|0|0|0|0"));
    EXPECT_EQ(rules.ebox[R::Number], QStringLiteral("5"));

    // Nothing loaded: nothing is asked or deleted.
    dialogs.clear();
    EXPECT_FALSE(rules.DelSlip());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Dno FROM Dny")), QStringLiteral("4"));
}

TEST_F(Receipts, RefusalsChangeNothing)
{
    type(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2011/03/10"), {{0, 1, "100", ""}});
    ASSERT_TRUE(rules.SaveSlip());
    for (int i = 0; i < 6; ++i)
        db.exec(QStringLiteral("INSERT INTO Dny (Dno, Eda, Deal, Nendo, Getudo, Gaku) VALUES (9, ?, 1, 2011, 3, ?)"),
                {i + 1, yen(1)});
    const QString before = stored() + totals();

    const struct { const char* dno; const char* deal; const char* date; const char* gaku2; const char* message; R::Focus focus; int line; } cases[] = {
        {"", "1", "2011/03/25", "10", "伝票番号を入れてください。", R::Focus::Number, 0},
        {"5", "", "2011/03/25", "10", "得意先を入れてください。", R::Focus::Customer, 0},
        {"5", "99", "2011/03/25", "10", "この得意先は登録されていません。", R::Focus::Customer, 0},
        {"5", "1", "2011/02/30", "10", "入金日を入れてください。", R::Focus::Date, 0},
        {"5", "1", "", "10", "入金日を入れてください。", R::Focus::Date, 0},
        {"9", "1", "2011/03/25", "10", "この伝票番号には6行が保存されています。画面には5行までしか表示できないため、この画面では保存できません。", R::Focus::Keep, 0},
        {"5", "1", "2011/03/25", "10.5", "2行目の金額は円単位で入れてください。", R::Focus::Gaku, 1},
        // Numbers that no column holds, and amounts without any digit.
        {"5", "1", "2011/03/25", "12345678901234567890", "2行目の金額「12345678901234567890」は大きすぎて保存できません。", R::Focus::Gaku, 1},
        {"5", "1", "2011/03/25", "-922,337,203,685,478", "2行目の金額「-922,337,203,685,478」は大きすぎて保存できません。", R::Focus::Gaku, 1},
        {"5", "1", "2011/03/25", "abc", "2行目の金額「abc」は数字で入れてください。", R::Focus::Gaku, 1},
        {"5", "1", "2011/03/25", "'; DROP", "2行目の金額「'; DROP」は数字で入れてください。", R::Focus::Gaku, 1},
        {"5", "1", "2011/03/25", "１０００", "2行目の金額「１０００」は数字で入れてください。", R::Focus::Gaku, 1},
        {"5", "1", "2011/03/25", "-", "2行目の金額「-」は数字で入れてください。", R::Focus::Gaku, 1},
        {"12345678901", "1", "2011/03/25", "10", "伝票番号「12345678901」は大きすぎて保存できません。", R::Focus::Number, 0},
        {"5", "12345678901", "2011/03/25", "10", "この得意先は登録されていません。", R::Focus::Customer, 0},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        type(QString::fromUtf8(c.dno), QString::fromUtf8(c.deal), QString::fromUtf8(c.date),
             {{0, 1, "1,000", "x"}, {1, 1, QString::fromUtf8(c.gaku2), ""}});
        const auto screen = std::make_tuple(rules.ebox, rules.eGaku, rules.eNaiyo, rules.dKubun);
        EXPECT_FALSE(rules.SaveSlip()) << c.message;
        EXPECT_EQ(dialogs.alerts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(rules.focus, c.focus) << c.message;
        EXPECT_EQ(rules.focusLine, c.line) << c.message;
        EXPECT_TRUE(screen == std::make_tuple(rules.ebox, rules.eGaku, rules.eNaiyo, rules.dKubun)) << c.message;
        EXPECT_EQ(stored() + totals(), before) << c.message;
    }

    // Another customer's receipt under the number typed: asked, いいえ keeps it.
    dialogs.clear();
    type(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2011/03/25"), {{0, 1, "1,000", ""}});
    EXPECT_FALSE(rules.SaveSlip());
    EXPECT_EQ(dialogs.questions(), QStringList{QStringLiteral("伝票番号2には別の入金伝票が保存されています。上書きしますか？")});
    EXPECT_EQ(stored() + totals(), before);
    EXPECT_EQ(rules.ebox[R::Customer], QStringLiteral("1"));
}

TEST_F(Receipts, SaveWithItsTotalsIsOneTransaction)
{
    db.exec(QStringLiteral("CREATE TRIGGER failTotals BEFORE INSERT ON TtoD BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    type(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2011/03/25"), {{0, 1, "1,000", ""}});
    EXPECT_THROW(rules.SaveSlip(), DbError);
    EXPECT_EQ(stored(), QString());
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(Receipts, PreviousAndNextShowTheReceivables)
{
    totalsRow(2, 2011, 2, 100, 2000, 0, 0);
    for (int dno : {3, 6})
        db.exec(QStringLiteral("INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Kubun) "
                               "VALUES (?, 1, '2011-03-05', 2, 2011, 3, ?, 1)"),
                {dno, yen(dno * 100)});
    rules.ebox[R::Number] = QStringLiteral("5");
    rules.cmdLeft_Click();
    EXPECT_EQ(rules.ebox[R::Number], QStringLiteral("3"));
    EXPECT_EQ(rules.eGaku[0], QStringLiteral("300"));
    // The start month the load's clearing left: February, from 2011/03/25.
    ASSERT_EQ(rules.List.size(), 2u);
    EXPECT_EQ(rules.List[1].value(0), QStringLiteral("2011/2"));
    rules.cmdRight_Click();
    EXPECT_EQ(rules.ebox[R::Number], QStringLiteral("6"));
    rules.cmdRight_Click();
    EXPECT_EQ(rules.ebox[R::Number], QStringLiteral("7"));
    EXPECT_TRUE(rules.List.empty());
}

TEST_F(Receipts, DateAndStartMonthBoxes)
{
    rules.ebox[R::Date] = QStringLiteral("2011.4.2");
    EXPECT_TRUE(rules.DateEnter());
    EXPECT_EQ(rules.ebox[R::Date], QStringLiteral("2011/04/02"));
    EXPECT_EQ(rules.working, QDate(2011, 4, 2));
    rules.ebox[R::Date] = QStringLiteral("4/31");
    EXPECT_FALSE(rules.DateEnter());
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("日付が不正です。")});
    EXPECT_EQ(rules.ebox[R::Date], QStringLiteral("4/31"));
    EXPECT_EQ(rules.focus, R::Focus::Date);
    EXPECT_EQ(rules.working, QDate(2011, 4, 2));

    rules.ebox[R::Year] = QStringLiteral("2010");
    rules.ebox[R::Month] = QStringLiteral("13");
    rules.MonthEnter();
    EXPECT_EQ(rules.working, QDate(2011, 4, 2));
    rules.ebox[R::Month] = QStringLiteral("7");
    rules.MonthEnter();
    EXPECT_EQ(rules.working, QDate(2010, 7, 1));
}

TEST_F(Receipts, ReceivablesViewOpensWithTheBalanceCarriedIntoTheStartMonth)
{
    ReceivablesView view(db);
    totalsRow(1, 2011, 1, 0, 3000, 500, 1000);     // carries 2,500
    totalsRow(1, 2011, 3, 2500, 4000, 0, 2500);    // carries 4,000
    totalsRow(1, 2011, 4, 4000, 1200, 300, 0);
    db.exec(QStringLiteral("UPDATE TtoD SET UGaku=? WHERE Getudo=4"), {Currency::fromRaw(3004000)});  // 300.4 shows 300

    const auto cells = [](const std::vector<QStringList>& r) {
        QStringList out;
        for (const QStringList& row : r) out << row.join(u'|');
        return out;
    };
    // A start month with its own row: its ZenkaiGaku opens.
    EXPECT_EQ(cells(view.ShowUrikake(QStringLiteral("1"), QStringLiteral("2011"), QStringLiteral("3"))),
              (QStringList{"繰越|||||2,500", "2011/3|2,500|4,000|0|2,500|4,000", "2011/4|4,000|1,200|300|0|5,500"}));
    // Without a row of its own: the balance carried from the latest earlier row.
    EXPECT_EQ(cells(view.ShowUrikake(QStringLiteral("1"), QStringLiteral("2011"), QStringLiteral("2"))),
              (QStringList{"繰越|||||2,500", "2011/3|2,500|4,000|0|2,500|4,000", "2011/4|4,000|1,200|300|0|5,500"}));
    // Nothing from the start month on, or an empty customer: no rows.
    EXPECT_TRUE(view.ShowUrikake(QStringLiteral("1"), QStringLiteral("2011"), QStringLiteral("5")).empty());
    EXPECT_TRUE(view.ShowUrikake(QString(), QStringLiteral("2011"), QStringLiteral("1")).empty());
    // Month 13 of 2010 is January 2011 on; nothing is carried into it.
    EXPECT_EQ(cells(view.ShowUrikake(QStringLiteral("1"), QStringLiteral("2010"), QStringLiteral("13"))).value(0),
              QStringLiteral("繰越|||||0"));
    // A negative balance carried.
    totalsRow(2, 2011, 1, 0, 1000, 0, 3000);
    EXPECT_EQ(cells(view.ShowUrikake(QStringLiteral("2"), QStringLiteral("2011"), QStringLiteral("2"))), QStringList());
    totalsRow(2, 2011, 3, -2000, 500, 0, 0);
    EXPECT_EQ(cells(view.ShowUrikake(QStringLiteral("2"), QStringLiteral("2011"), QStringLiteral("2"))),
              (QStringList{"繰越|||||-2,000", "2011/3|-2,000|500|0|0|-1,500"}));
    // A start month with a balance of its own that differs from the carry
    // (an opening balance set by hand): the row's own balance opens.
    totalsRow(3, 2011, 1, 0, 1000, 0, 0);          // would carry 1,000
    totalsRow(3, 2011, 2, 400, 600, 0, 0);
    db.exec(QStringLiteral("UPDATE TtoD SET SyokiFlg=1 WHERE Deal=3 AND Getudo=2"));
    EXPECT_EQ(cells(view.ShowUrikake(QStringLiteral("3"), QStringLiteral("2011"), QStringLiteral("2"))),
              (QStringList{"繰越|||||400", "2011/2|400|600|0|0|1,000"}));
}

TEST_F(Receipts, DeleteWithItsTotalsIsOneTransaction)
{
    type(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2011/03/10"), {{0, 1, "1,000", ""}});
    ASSERT_TRUE(rules.SaveSlip());
    const QString before = stored() + totals();
    db.exec(QStringLiteral("CREATE TRIGGER failTotals BEFORE UPDATE ON TtoD BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    load(1);
    dialogs.answer(false);  // 削除
    EXPECT_THROW(rules.DelSlip(), DbError);
    EXPECT_EQ(stored() + totals(), before);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(Receipts, MoreLinesThanTheScreenAreShownWithAMessage)
{
    for (int i = 1; i <= 7; ++i)
        db.exec(QStringLiteral("INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Naiyo, Kubun) "
                               "VALUES (8, ?, '2011-03-01', 1, 2011, 3, ?, ?, 1)"),
                {i, yen(i * 100), QStringLiteral("行%1").arg(i)});
    load(8);
    EXPECT_EQ(dialogs.alerts(),
              QStringList{QStringLiteral("この伝票番号には7行が保存されています。画面には5行までしか表示できないため、この画面では保存できません。")});
    EXPECT_EQ(rules.eNaiyo[4], QStringLiteral("行5"));
    EXPECT_EQ(rules.eGaku[4], QStringLiteral("500"));
    dialogs.clear();
    EXPECT_FALSE(rules.SaveSlip());
    EXPECT_EQ(dialogs.alerts().size(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Dny WHERE Dno=8")).toInt(), 7);
}

TEST_F(Receipts, WholeAmountsUpToTheEndOfTheRangeAreStoredAndZeroLinesDropped)
{
    // Fifteen digits that fit are whole yen, not a fraction; "0" and "-0" drop their lines.
    type(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2011/03/25"),
         {{0, 1, "922,337,203,685,477", "最大"}, {1, 1, "0", "零"}, {2, 1, "-0", ""}, {3, 1, "-900000000000000", ""}});
    ASSERT_TRUE(rules.SaveSlip());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Eda, Gaku FROM Dny ORDER BY Eda")),
              QStringLiteral("1|9223372036854770000 2|-9000000000000000000"));
}

TEST_F(Receipts, ABalanceBeyondTheRangeIsAnErrorAndNothingIsWritten)
{
    // March's balance: the largest whole amount, and a receipt of -1 yen on
    // top, which takes the balance carried into April past the range.
    db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                           "VALUES (1, 2011, 3, ?, ?, 0, ?, ?, 0)"),
            {Currency::fromYen(922337203685000), Currency::fromYen(477), Currency::fromYen(477), Currency::fromYen(-1)});
    const QString before = totals();
    type(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2011/03/25"), {{0, 1, "100", ""}});
    EXPECT_FALSE(RunAction([&] { rules.SaveSlip(); }));
    EXPECT_EQ(dialogs.alerts(),
              QStringList{QStringLiteral("エラーが発生しました。この操作は取り消されました。\n金額が大きすぎて計算できません。")});
    EXPECT_EQ(stored(), QString());
    EXPECT_EQ(totals(), before);
    EXPECT_FALSE(db.inTransaction());
}
