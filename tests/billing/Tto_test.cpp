#include "billing/Tto.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
