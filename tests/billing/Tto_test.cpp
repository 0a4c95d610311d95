#include "billing/BillingRun.h"
#include "billing/Tto.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kavro;

namespace {

Currency yen(std::int64_t y) { return Currency::fromYen(y); }

struct Totals : ::testing::Test {
    test::TempDatabase tmp;
    Database& db = tmp.db();

    void SetUp() override
    {
        db.exec(QStringLiteral("INSERT INTO Deal (Code, Namae) VALUES (1, 'A'), (2, 'B'), (3, 'C')"));
    }
    void row(int deal, int y, int m, std::int64_t zenkai, std::int64_t g, std::int64_t u, std::int64_t n, int syoki = 0)
    {
        db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {deal, y, m, yen(zenkai), yen(g), yen(u), yen(g + u), yen(n), syoki});
    }
    QString dump(int y, int m)
    {
        Statement st = db.prepare(QStringLiteral(
            "SELECT Deal, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg FROM TtoD WHERE Nendo=? AND Getudo=? ORDER BY Deal"));
        st.bindAll({y, m});
        QStringList out;
        while (st.step()) {
            QStringList cols;
            for (int i = 0; i < 7; ++i)
                cols << (st.value(i).isNull() ? QStringLiteral("null")
                                              : i == 0 || i == 6 ? st.value(i).toString() : st.value(i).toCurrency().toString());
            out << cols.join(u'|');
        }
        return out.join(u' ');
    }
};

}  // namespace

TEST_F(Totals, CarryLooksBackOverMonthsWithoutRows)
{
    row(1, 2011, 3, 1000, 3000, 500, 2000);   // carries 2500
    row(1, 2011, 6, 2500, 100, 0, 0);         // carries 2600
    EXPECT_EQ(GetZenkaiGaku(db, 1, 2011, 7), yen(2600));
    EXPECT_EQ(GetZenkaiGaku(db, 1, 2011, 6), yen(2500));
    EXPECT_EQ(GetZenkaiGaku(db, 1, 2011, 4), yen(2500));
    EXPECT_EQ(GetZenkaiGaku(db, 1, 2011, 3), yen(0));   // first month
    EXPECT_EQ(GetZenkaiGaku(db, 1, 2012, 1), yen(2600)); // across the year
    // Gaku is not read: the carry is Zenkai + GGaku + UGaku - NGaku.
    db.exec(QStringLiteral("UPDATE TtoD SET Gaku=999999 WHERE Deal=1"));
    EXPECT_EQ(GetZenkaiGaku(db, 1, 2011, 7), yen(2600));
}

TEST_F(Totals, CarryForwardOfAMonth)
{
    row(1, 2011, 3, 0, 3000, 0, 4200);            // overpaid: -1,200 carried
    row(2, 2011, 4, 5000, 700, 0, 0, 1);          // opening balance set by hand
    row(3, 2011, 4, 77, 1000, 500, 0);            // a stale balance is recomputed
    UpdateZenkaiAll(db, 2011, 4);
    EXPECT_EQ(dump(2011, 4), QStringLiteral("1|-1200|0|0|0|0|0 2|5000|700|0|700|0|1 3|0|1000|500|1500|0|0"));
    const QString once = dump(2011, 4);
    UpdateZenkaiAll(db, 2011, 4);
    EXPECT_EQ(dump(2011, 4), once);
    EXPECT_FALSE(db.inTransaction());
}

// The carry of a whole month takes each customer's latest earlier row, by
// year and month together, and never a later one; billing the months in
// order carries a correction on.
TEST_F(Totals, CarryForwardTakesTheLatestEarlierRow)
{
    row(1, 2011, 3, 1000, 3000, 500, 2000);  // carries 2,500
    row(1, 2011, 6, 0, 100, 0, 0);           // March to June, no rows between
    row(1, 2011, 9, 0, 7777, 0, 0);          // a later month: not read
    row(2, 2010, 12, 0, 50, 0, 0);           // the greater month, the earlier year
    row(2, 2011, 1, 0, 70, 0, 0);            // the latest row: carries 70
    UpdateZenkaiAll(db, 2011, 6);
    EXPECT_EQ(dump(2011, 6), QStringLiteral("1|2500|100|0|100|0|0 2|70|0|0|0|0|0 3|0|0|0|0|0|0"));
    UpdateZenkaiAll(db, 2011, 7);
    EXPECT_EQ(dump(2011, 7), QStringLiteral("1|2600|0|0|0|0|0 2|70|0|0|0|0|0 3|0|0|0|0|0|0"));
    EXPECT_EQ(dump(2011, 9), QStringLiteral("1|0|7777|0|7777|0|0"));
}

TEST_F(Totals, CarryForwardIsOneTransaction)
{
    row(1, 2011, 3, 0, 3000, 0, 0);
    db.exec(QStringLiteral("CREATE TRIGGER fail3 BEFORE INSERT ON TtoD WHEN NEW.Deal = 3 "
                           "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_THROW(UpdateZenkaiAll(db, 2011, 4), DbError);
    EXPECT_EQ(dump(2011, 4), QString());
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(Totals, SetZenkaiGakuTouchesOnlyItsColumn)
{
    row(1, 2011, 4, 10, 3000, 200, 50, 1);
    SetZenkaiGaku(db, 1, 2011, 4, yen(-300));
    SetZenkaiGaku(db, 2, 2011, 4, yen(400));
    EXPECT_EQ(dump(2011, 4), QStringLiteral("1|-300|3000|200|3200|50|1 2|400|0|0|0|0|0"));
    Currency z;
    std::int16_t flg = 9;
    GetTtoD(db, 3, 2011, 4, z, flg);
    EXPECT_EQ(z, yen(0));
    EXPECT_EQ(flg, 0);
}

TEST_F(Totals, NullMoneyReadsAsZero)
{
    db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                           "VALUES (1, 2011, 3, NULL, ?, NULL, NULL, NULL, NULL)"), {yen(800)});
    EXPECT_EQ(GetZenkaiGaku(db, 1, 2011, 4), yen(800));
    const TtoDRow r = ReadTtoD(db, 1, 2011, 3);
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(r.balanceDue(), yen(0));
    EXPECT_EQ(r.carried(), yen(800));
    EXPECT_EQ(r.SyokiFlg, 0);
}

TEST_F(Totals, ReceiptsOfAMonth)
{
    row(1, 2011, 3, 0, 3000, 0, 0);
    db.exec(QStringLiteral("INSERT INTO Dny (Dno, Eda, Deal, Nendo, Getudo, Gaku) VALUES "
                           "(1, 1, 1, 2011, 4, 10000), (1, 2, 1, 2011, 4, 5000), (2, 1, 1, 2011, 5, 70000)"));
    // Only an existing row: nothing is created.
    EXPECT_FALSE(SetNGakuOfMonth(db, 1, 2011, 4, false));
    EXPECT_EQ(dump(2011, 4), QString());
    // A receipt save creates the row with the carried balance.
    EXPECT_TRUE(SetNGakuOfMonth(db, 1, 2011, 4, true));
    EXPECT_EQ(dump(2011, 4), QStringLiteral("1|3000|0|0|0|1.5|0"));
    db.exec(QStringLiteral("DELETE FROM Dny WHERE Getudo=4"));
    EXPECT_TRUE(SetNGakuOfMonth(db, 1, 2011, 4, false));
    EXPECT_EQ(dump(2011, 4), QStringLiteral("1|3000|0|0|0|0|0"));
}

TEST_F(Totals, TallyDate)
{
    EXPECT_EQ(GetSyukeiHizuke(db, 2003, 5), QString());
    db.exec(QStringLiteral("INSERT INTO Syukei (Nen, Tuki, Hizuke) VALUES (2003, 5, '2003-05-31')"));
    EXPECT_EQ(GetSyukeiHizuke(db, 2003, 5), QStringLiteral("2003/05/31"));
}

TEST_F(Totals, NumbersOfSlipsAndReceipts)
{
    EXPECT_EQ(GetNextDno(db), 1);
    EXPECT_EQ(NewDno(db), 1);
    db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda) VALUES (7, 1), (3, 1)"));
    db.exec(QStringLiteral("INSERT INTO Dny (Dno, Eda) VALUES (41, 1), (41, 2)"));
    EXPECT_EQ(GetNextDno(db), 8);
    EXPECT_EQ(NewDno(db), 42);
}

TEST_F(Totals, FirstMonthOfACustomerCarriesZero)
{
    db.exec(QStringLiteral("INSERT INTO Deal (Code, Namae) VALUES (4, 'D')"));
    UpdateZenkaiAll(db, 2011, 4);
    // Every customer has a row of the month now; none holds a Null sum.
    EXPECT_EQ(dump(2011, 4), QStringLiteral("1|0|0|0|0|0|0 2|0|0|0|0|0|0 3|0|0|0|0|0|0 4|0|0|0|0|0|0"));
}

namespace {

// The carry-forward as the rule states it, one customer at a time through the
// row operations: every customer of Deal whose row of the month is not set by
// hand (no row counts as not set) gets the balance of his latest earlier row.
void CarryOneCustomerAtATime(Database& db, std::int32_t nendo, std::int32_t getudo)
{
    std::vector<std::int32_t> codes;
    {
        Statement st = db.prepare(QStringLiteral("SELECT Code FROM Deal"));
        while (st.step()) codes.push_back(static_cast<std::int32_t>(st.value(0).toInt64()));
    }
    Transaction t(db);  // only to keep the test quick: one commit
    for (const std::int32_t code : codes) {
        Currency zenkai;
        std::int16_t syokiFlg = 0;
        GetTtoD(db, code, nendo, getudo, zenkai, syokiFlg);
        if (syokiFlg == 0) SetZenkaiGaku(db, code, nendo, getudo, GetZenkaiGaku(db, code, nendo, getudo));
    }
    t.commit();
}

// Every totals row with its stored values as they are (Null and the type kept).
QStringList AllTotals(Database& db)
{
    Statement st = db.prepare(QStringLiteral(
        "SELECT Deal, Nendo, Getudo, quote(ZenkaiGaku), quote(GGaku), quote(UGaku), quote(Gaku), quote(NGaku), "
        "quote(SyokiFlg) FROM TtoD ORDER BY Deal, Nendo, Getudo"));
    QStringList out;
    while (st.step()) {
        QStringList cols;
        for (int i = 0; i < 9; ++i) cols << st.value(i).toString();
        out << cols.join(u'|');
    }
    return out;
}

// Customers and totals rows that the carry-forward can get wrong: months
// between rows, rows set by hand (SyokiFlg 1, 2, -1, Null), overpaid
// balances, a customer whose rows all lie later, Null money columns, a
// year boundary, a row set by hand as the row carried from, a stale balance,
// a customer no longer in Deal, and a few hundred rows drawn at random.
void TrickyTotals(Database& db)
{
    const auto row = [&](int deal, int y, int m, Value zenkai, Value g, Value u, Value n, Value syoki) {
        db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                {deal, y, m, zenkai, g, u, n, syoki});
    };
    const Value null;
    Transaction t(db);
    for (int c = 1; c <= 12; ++c)
        db.exec(QStringLiteral("INSERT INTO Deal (Code, Namae) VALUES (?, 'x')"), {c});
    // 1: no rows at all.
    row(2, 2011, 3, yen(1000), yen(3000), yen(500), yen(2000), 0);   // months between rows
    row(2, 2011, 6, yen(1), yen(100), yen(0), yen(0), 0);
    row(3, 2011, 5, yen(10), yen(20), yen(30), yen(40), 0);
    row(3, 2011, 7, yen(5000), yen(700), yen(0), yen(0), 1);         // opening balance set by hand
    row(4, 2011, 5, yen(10), yen(20), yen(30), yen(40), 0);
    row(4, 2011, 7, yen(99), yen(1), yen(2), yen(3), null);          // Null flag: carried
    row(5, 2011, 7, yen(-7), yen(1), yen(2), yen(3), 2);             // any other flag: kept
    row(6, 2011, 7, yen(-8), yen(1), yen(2), yen(3), -1);
    row(6, 2010, 12, yen(0), yen(0), yen(0), yen(9), 0);
    row(7, 2011, 2, yen(0), yen(3000), yen(0), yen(4200), 0);         // overpaid: -1,200
    row(8, 2011, 9, yen(300), yen(1), yen(1), yen(1), 0);             // rows only in later months
    row(8, 2012, 1, yen(400), yen(1), yen(1), yen(1), 1);
    row(9, 2011, 1, null, yen(800), null, null, null);               // Null money columns
    row(9, 2011, 7, null, null, null, null, 0);
    row(10, 2010, 11, yen(5), yen(5), yen(5), yen(5), 0);             // across the year
    row(10, 2010, 12, yen(1), yen(2), yen(3), yen(4), 0);
    row(10, 2011, 1, yen(6), yen(6), yen(6), yen(6), 0);
    row(11, 2011, 4, yen(-3000), yen(100), yen(200), yen(0), 1);      // carried from a row set by hand
    row(12, 2011, 7, yen(77), yen(1000), yen(500), yen(0), 0);        // a stale balance
    row(500, 2011, 6, yen(1), yen(1), yen(1), yen(1), 0);             // no longer a customer
    row(500, 2011, 7, yen(123), yen(0), yen(0), yen(0), 0);

    // A fixed sequence of draws: customers 100 to 299, months 2010/10 to 2012/3.
    std::uint32_t seed = 12345;
    const auto draw = [&](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const auto money = [&]() -> Value {
        if (draw(10) == 0) return null;
        return Currency::fromRaw(static_cast<std::int64_t>(draw(250000)) * 1000 - 50000000);
    };
    for (int c = 100; c < 300; ++c) {
        if (draw(8) != 0) db.exec(QStringLiteral("INSERT INTO Deal (Code, Namae) VALUES (?, 'r')"), {c});
        for (int key = 201010; key <= 201203; ++key) {
            if (key % 100 == 0 || key % 100 > 12 || draw(10) >= 3) continue;
            const std::uint32_t f = draw(20);
            const Value syoki = f == 0 ? Value(1) : f == 1 ? null : f == 2 ? Value(3) : Value(0);
            row(c, key / 100, key % 100, money(), money(), money(), money(), syoki);
        }
    }
    t.commit();
}

}  // namespace

// The carry-forward of the program (two statements for all customers) and
// the rule applied one customer at a time leave the same rows, month after
// month in order and for a month billed again out of order.
TEST(CarryForward, EqualsTheRuleOneCustomerAtATime)
{
    test::TempDatabase byRule, byProgram;
    TrickyTotals(byRule.db());
    TrickyTotals(byProgram.db());
    ASSERT_EQ(AllTotals(byRule.db()), AllTotals(byProgram.db()));
    std::vector<std::pair<int, int>> months;
    for (int key = 201010; key <= 201203; ++key)
        if (key % 100 >= 1 && key % 100 <= 12) months.emplace_back(key / 100, key % 100);
    months.emplace_back(2011, 4);
    months.emplace_back(2011, 7);
    for (const auto& [y, m] : months) {
        CarryOneCustomerAtATime(byRule.db(), y, m);
        UpdateZenkaiAll(byProgram.db(), y, m);
        ASSERT_EQ(AllTotals(byProgram.db()), AllTotals(byRule.db())) << y << "/" << m;
    }
    // The hand-made cases as the rule reads them.
    const auto zenkai = [&](int deal, int y, int m) { return ReadTtoD(byProgram.db(), deal, y, m).ZenkaiGaku; };
    EXPECT_EQ(zenkai(1, 2011, 7), yen(0));
    // March is billed again first: it carries 0 from the rows made before it.
    EXPECT_EQ(zenkai(2, 2011, 5), yen(1500));
    EXPECT_EQ(zenkai(2, 2011, 7), yen(1500 + 100));
    EXPECT_EQ(zenkai(3, 2011, 7), yen(5000));
    EXPECT_EQ(zenkai(5, 2011, 7), yen(-7));
    EXPECT_EQ(zenkai(6, 2011, 7), yen(-8));
    EXPECT_EQ(zenkai(7, 2011, 3), yen(-1200));
    EXPECT_EQ(zenkai(8, 2012, 1), yen(400));
    EXPECT_EQ(zenkai(9, 2011, 7), yen(800));
    EXPECT_EQ(zenkai(11, 2011, 5), yen(-2700));
    EXPECT_EQ(zenkai(500, 2011, 7), yen(123));
}

// The billing run writes its sums and the carried balances in one pass;
// on the same tricky rows, with readings, slip lines and receipts drawn
// over the months (customers not in Deal and lines without an amount
// among them), it leaves every row as its two steps one after the other
// leave them, month after month.
TEST(CarryForward, TheBillingRunEqualsItsTwoSteps)
{
    test::TempDatabase inOnePass, inTwoSteps;
    for (Database* db : {&inOnePass.db(), &inTwoSteps.db()}) {
        TrickyTotals(*db);
        std::uint32_t seed = 777;
        const auto draw = [&](std::uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % n);
        };
        const auto amount = [&]() -> Value { return draw(12) == 0 ? Value() : Value(yen(draw(9000) - 1000)); };
        Transaction t(*db);
        int dno = 0;
        for (int key = 201010; key <= 201203; ++key) {
            if (key % 100 == 0 || key % 100 > 12) continue;
            const int y = key / 100, m = key % 100;
            for (int i = 0; i < 60; ++i) {
                const int deal = draw(5) == 0 ? 500 + draw(3) : 1 + draw(300);
                db->exec(QStringLiteral("INSERT OR IGNORE INTO Dgd (Nendo, Getudo, Deal, Gaku) VALUES (?, ?, ?, ?)"),
                         {y, m, deal, amount()});
                db->exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Deal, HinCode, Gaku, Nendo, Getudo, CreateAuto) "
                                        "VALUES (?, 1, ?, 1, ?, ?, ?, 0)"),
                         {++dno, 1 + draw(300), amount(), y, m});
                db->exec(QStringLiteral("INSERT INTO Dny (Dno, Eda, Deal, Nendo, Getudo, Gaku) VALUES (?, 1, ?, ?, ?, ?)"),
                         {dno, 1 + draw(300), y, m, amount()});
            }
        }
        t.commit();
    }
    for (int key = 201010; key <= 201203; ++key) {
        if (key % 100 == 0 || key % 100 > 12) continue;
        const int y = key / 100, m = key % 100;
        const QDate day(y, m, 28);
        RunBilling(inOnePass.db(), y, m, day);
        MakeSeikyuData(inTwoSteps.db(), y, m, day);
        UpdateZenkaiAll(inTwoSteps.db(), y, m);
        ASSERT_EQ(AllTotals(inOnePass.db()), AllTotals(inTwoSteps.db())) << y << "/" << m;
    }
}
