#include "billing/BillingRun.h"
#include "billing/Tto.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kavro;

namespace {

Currency yen(std::int64_t y) { return Currency::fromYen(y); }

struct Billing : ::testing::Test {
    test::TempDatabase tmp;
    Database& db = tmp.db();
    const QDate day{2011, 4, 25};

    void customer(int code, int acu = 0, int keihou = 0)
    {
        db.exec(QStringLiteral("INSERT INTO Deal (Code, Namae, ACU, Keihou) VALUES (?, ?, ?, ?)"),
                {code, QStringLiteral("客%1").arg(code), acu, keihou});
    }
    void reading(int deal, int y, int m, std::int64_t gaku)
    {
        db.exec(QStringLiteral("INSERT INTO Dgd (Nendo, Getudo, Deal, Gaku, Hi) VALUES (?, ?, ?, ?, 20)"), {y, m, deal, yen(gaku)});
    }
    void slip(int dno, int eda, int deal, int y, int m, std::int64_t gaku)
    {
        db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, Nendo, Getudo, CreateAuto) "
                               "VALUES (?, ?, '2011-04-10', ?, 1, '品', ?, ?, ?, 0)"),
                {dno, eda, deal, yen(gaku), y, m});
    }
    void receipt(int dno, int deal, int y, int m, std::int64_t gaku)
    {
        db.exec(QStringLiteral("INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Kubun) "
                               "VALUES (?, 1, '2011-04-12', ?, ?, ?, ?, 1)"),
                {dno, deal, y, m, yen(gaku)});
    }
    void totals(int deal, int y, int m, std::int64_t zenkai, std::int64_t g, std::int64_t u, std::int64_t n, int syoki = 0)
    {
        db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {deal, y, m, yen(zenkai), yen(g), yen(u), yen(g + u), yen(n), syoki});
    }
    void fee(int code, const char* text)
    {
        db.exec(QStringLiteral("DELETE FROM UserOP WHERE Code=?"), {code});
        if (text) db.exec(QStringLiteral("INSERT INTO UserOP (Code, contents) VALUES (?, ?)"), {code, QString::fromUtf8(text)});
    }

    // Rows of a query as "a|b|c" lines, money in yen.
    QStringList rows(const QString& sql, std::initializer_list<Value> params = {}) { return test::RowsOf(db, sql, params); }
    // Deal|Zenkai|GGaku|UGaku|Gaku|NGaku|SyokiFlg of the month.
    QStringList month(int y, int m)
    {
        Statement st = db.prepare(QStringLiteral("SELECT Deal, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg FROM TtoD "
                                                 "WHERE Nendo=? AND Getudo=? ORDER BY Deal"));
        st.bindAll({y, m});
        QStringList out;
        while (st.step()) {
            QStringList cols{st.value(0).toString()};
            for (int c = 1; c <= 5; ++c) cols << st.value(c).toCurrency().toString();
            cols << st.value(6).toString();
            out << cols.join(u'|');
        }
        return out;
    }
    // Every row of every table the run reads or writes: the file as it stands.
    QStringList file()
    {
        QStringList out;
        for (const char* sql : {"SELECT * FROM TtoD ORDER BY Deal, Nendo, Getudo", "SELECT * FROM Dud ORDER BY Dno, Eda",
                                "SELECT * FROM Syukei ORDER BY Nen, Tuki", "SELECT * FROM Dgd ORDER BY Nendo, Getudo, Deal",
                                "SELECT * FROM Dny ORDER BY Dno, Deal", "SELECT * FROM Deal ORDER BY Code",
                                "SELECT * FROM UserOP ORDER BY Code"})
            out << QString::fromLatin1(sql) << rows(QString::fromLatin1(sql));
        return out;
    }
    QStringList leaseLines()
    {
        return rows(QStringLiteral("SELECT Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Suu, Tanka, Gaku / 10000, Nendo, Getudo, "
                                   "CreateAuto FROM Dud WHERE CreateAuto=1 ORDER BY Dno, Eda"));
    }
};

}  // namespace

// A reading of 3,240 and slips of 1,000 and 500, no receipt: Gaku 4,740; the
// balances carried in; every customer has a row; a second run is a no-op.
TEST_F(Billing, SumsAndCarriedBalancesOfTheMonth)
{
    for (int c = 1; c <= 5; ++c) customer(c);
    reading(1, 2011, 4, 3240);
    slip(1, 1, 1, 2011, 4, 1000);
    slip(1, 2, 1, 2011, 4, 500);
    slip(2, 1, 1, 2011, 5, 9999);            // the next month: not this one's
    reading(2, 2011, 4, 1000);
    receipt(1, 2, 2011, 4, 800);
    totals(2, 2011, 3, 0, 3000, 0, 4200);      // overpaid: -1,200 carried
    totals(3, 2011, 4, 5000, 0, 0, 0, 1);      // opening balance set by hand
    reading(3, 2011, 4, 700);
    totals(4, 2011, 1, 100, 200, 300, 50);     // carried over months without rows: 550
    slip(3, 1, 99, 2011, 4, 70);               // a customer no longer in Deal still gets his sums
    db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Gaku, Nendo, Getudo) VALUES (4, 1, 10000, 2011, 4)"));  // no customer
    // Null columns read as 0: a row of an older file, and a month's row without its flag.
    customer(6);
    db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, GGaku) VALUES (6, 2011, 2, ?)"), {yen(800)});
    db.exec(QStringLiteral("UPDATE TtoD SET ZenkaiGaku=NULL, UGaku=NULL, Gaku=NULL, NGaku=NULL, SyokiFlg=NULL WHERE Deal=6"));
    db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, SyokiFlg) VALUES (6, 2011, 4, ?, NULL)"), {yen(77)});

    RunBilling(db, 2011, 4, day);
    EXPECT_EQ(month(2011, 4), (QStringList{
                                  QStringLiteral("1|0|3240|1500|4740|0|0"),
                                  QStringLiteral("2|-1200|1000|0|1000|800|0"),
                                  QStringLiteral("3|5000|700|0|700|0|1"),
                                  QStringLiteral("4|550|0|0|0|0|0"),
                                  QStringLiteral("5|0|0|0|0|0|0"),
                                  QStringLiteral("6|800|0|0|0|0|"),
                                  QStringLiteral("99|0|0|70|70|0|0"),
                              }));
    EXPECT_EQ(GetSyukeiHizuke(db, 2011, 4), QStringLiteral("2011/04/25"));
    EXPECT_EQ(month(2011, 5), QStringList());
    EXPECT_FALSE(db.inTransaction());

    const QStringList once = file();
    // Run again on the same lines, no totals row is written at all.
    db.exec(QStringLiteral("CREATE TRIGGER unchanged BEFORE UPDATE ON TtoD BEGIN SELECT RAISE(ABORT, 'rewritten'); END"));
    RunBilling(db, 2011, 4, day);
    db.exec(QStringLiteral("DROP TRIGGER unchanged"));
    EXPECT_EQ(file(), once);
}

TEST_F(Billing, LeaseSlips)
{
    customer(1, 1, 1);  // both: the ACU line first
    customer(2, 0, 1);  // the alarm only
    customer(3, 1, 0);  // the ACU only
    customer(4);
    slip(7, 1, 4, 2011, 3, 300);  // slip numbers are shared: the lease slips follow 7
    fee(3, "1,200");    // ACU
    fee(2, "1200円");   // gas alarm
    MakeSeikyuData(db, 2011, 4, day);
    EXPECT_EQ(leaseLines(), (QStringList{
                                QStringLiteral("8|1|2011-04-25|1|0|ACUリース代|null|null|1200|2011|4|1"),
                                QStringLiteral("8|2|2011-04-25|1|0|警報機リース代|null|null|1200|2011|4|1"),
                                QStringLiteral("9|1|2011-04-25|2|0|警報機リース代|null|null|1200|2011|4|1"),
                                QStringLiteral("10|1|2011-04-25|3|0|ACUリース代|null|null|1200|2011|4|1"),
                            }));
    EXPECT_EQ(month(2011, 4)[0], QStringLiteral("1|0|0|2400|2400|0|0"));

    // Run again later with other fees: the same numbers, the new fees and date,
    // no slip twice; an empty fee row is a line of 0.
    fee(3, "");
    fee(2, "500");
    MakeSeikyuData(db, 2011, 4, QDate(2011, 4, 30));
    EXPECT_EQ(leaseLines(), (QStringList{
                                QStringLiteral("8|1|2011-04-30|1|0|ACUリース代|null|null|0|2011|4|1"),
                                QStringLiteral("8|2|2011-04-30|1|0|警報機リース代|null|null|500|2011|4|1"),
                                QStringLiteral("9|1|2011-04-30|2|0|警報機リース代|null|null|500|2011|4|1"),
                                QStringLiteral("10|1|2011-04-30|3|0|ACUリース代|null|null|0|2011|4|1"),
                            }));
    EXPECT_EQ(month(2011, 4)[0], QStringLiteral("1|0|0|500|500|0|0"));

    // Flags cleared after a run: the slip already written stays and counts.
    db.exec(QStringLiteral("UPDATE Deal SET ACU=0, Keihou=0 WHERE Code=2"));
    MakeSeikyuData(db, 2011, 4, day);
    EXPECT_EQ(rows(QStringLiteral("SELECT Dno, Gaku / 10000 FROM Dud WHERE Deal=2")), QStringList{QStringLiteral("9|500")});
    EXPECT_EQ(month(2011, 4)[1], QStringLiteral("2|0|0|500|500|0|0"));
    // Another month gets slips of its own.
    MakeSeikyuData(db, 2011, 5, day);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Dno FROM Dud WHERE Getudo=5 ORDER BY Dno")),
              (QStringList{QStringLiteral("11"), QStringLiteral("12")}));
}

// The fee rows are read as the number their text makes (digits, "." and
// "-"), rounded half to even to whole yen, without the 16-bit limit.
TEST_F(Billing, LeaseFeeTexts)
{
    const struct { const char* text; std::int64_t yen; } cases[] = {
        {"1,200", 1200}, {"1200円", 1200}, {"", 0}, {nullptr, 0}, {"99999", 99999}, {"1200.5", 1200},
        {"1201.5", 1202}, {"-300", -300}, {"abc", 0}, {" 40000 ", 40000},
    };
    for (const auto& c : cases) {
        fee(3, c.text);
        fee(2, c.text);
        const LeaseFeeYen f = ReadLeaseFeeYen(db);
        EXPECT_EQ(f.acu, yen(c.yen)) << (c.text ? c.text : "(no row)");
        EXPECT_EQ(f.alarm, yen(c.yen)) << (c.text ? c.text : "(no row)");
    }
}

// A reading, a receipt and a slip deleted after a run count 0 at the next one.
TEST_F(Billing, StaleSumsAreCleared)
{
    customer(1);
    customer(2, 1, 0);
    fee(3, "300");
    reading(1, 2011, 4, 3240);
    receipt(1, 1, 2011, 4, 2000);
    slip(1, 1, 1, 2011, 4, 1000);
    reading(2, 2011, 4, 100);
    receipt(2, 2, 2011, 4, 50);
    RunBilling(db, 2011, 4, day);
    EXPECT_EQ(month(2011, 4), (QStringList{QStringLiteral("1|0|3240|1000|4240|2000|0"), QStringLiteral("2|0|100|300|400|50|0")}));

    db.exec(QStringLiteral("DELETE FROM Dgd"));
    db.exec(QStringLiteral("DELETE FROM Dny"));
    db.exec(QStringLiteral("DELETE FROM Dud WHERE CreateAuto=0"));
    RunBilling(db, 2011, 4, day);
    EXPECT_EQ(month(2011, 4), (QStringList{QStringLiteral("1|0|0|0|0|0|0"), QStringLiteral("2|0|0|300|300|0|0")}));
}

// A run broken anywhere (a lease slip, the sums, the tally date, the
// carry-forward) leaves every row of the file as it was.
TEST_F(Billing, ABrokenRunChangesNothing)
{
    for (int c = 1; c <= 4; ++c) customer(c, c % 2, c == 4 ? 1 : 0);
    fee(3, "300");
    fee(2, "200");
    reading(1, 2011, 4, 3240);
    slip(1, 1, 2, 2011, 4, 1000);
    receipt(1, 3, 2011, 4, 500);
    totals(4, 2011, 3, 0, 700, 0, 0);
    RunBilling(db, 2011, 4, day);
    // Changes the next run would write.
    db.exec(QStringLiteral("UPDATE Dgd SET Gaku=? WHERE Deal=1"), {yen(5000)});
    db.exec(QStringLiteral("DELETE FROM Dny"));
    fee(3, "333");
    totals(4, 2011, 2, 0, 0, 0, 0);
    customer(5);
    const struct { const char* name; const char* trigger; } breaks[] = {
        {"second lease slip", "BEFORE INSERT ON Dud WHEN NEW.Deal = 3"},
        {"sums", "BEFORE UPDATE OF GGaku ON TtoD WHEN NEW.Deal = 3"},
        {"tally date", "BEFORE UPDATE ON Syukei"},
        {"carry-forward", "BEFORE INSERT ON TtoD WHEN NEW.Deal = 5"},
    };
    for (const auto& b : breaks) {
        const QStringList before = file();
        db.exec(QStringLiteral("CREATE TRIGGER broken %1 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                    .arg(QString::fromLatin1(b.trigger)));
        EXPECT_THROW(RunBilling(db, 2011, 4, QDate(2011, 4, 28)), DbError) << b.name;
        db.exec(QStringLiteral("DROP TRIGGER broken"));
        EXPECT_FALSE(db.inTransaction()) << b.name;
        EXPECT_EQ(file(), before) << b.name;
    }
    // Unbroken, the same run goes through.
    RunBilling(db, 2011, 4, QDate(2011, 4, 28));
    EXPECT_EQ(month(2011, 4)[0], QStringLiteral("1|0|5000|333|5333|0|0"));
    EXPECT_EQ(month(2011, 4).size(), 5);
}

TEST_F(Billing, AmountsBeyondTheRangeStopTheRunWithNothingWritten)
{
    const std::int64_t top = 922337203685477;  // the largest whole amount
    const struct { const char* what; std::function<void()> make; bool engine; } cases[] = {
        // Gas and sales each fit; the month's billed amount does not.
        {"gas and sales", [&] { reading(1, 2011, 4, top); slip(1, 1, 1, 2011, 4, 1); }, false},
        // A receipt of -1 yen on the largest balance: carried into April it leaves the range.
        {"carried balance", [&] { totals(1, 2011, 3, top - 10, 10, 0, -1); }, false},
        // Two slips of the month: the engine's own sum refuses.
        {"sales sum", [&] { slip(1, 1, 1, 2011, 4, top); slip(1, 2, 1, 2011, 4, 1); }, true},
    };
    for (const auto& c : cases) {
        for (const char* table : {"Deal", "Dgd", "Dud", "Dny", "TtoD", "Syukei"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        customer(1);
        customer(2);
        c.make();
        const QStringList before = file();
        if (c.engine) EXPECT_THROW(RunBilling(db, 2011, 4, day), DbError) << c.what;
        else EXPECT_THROW(RunBilling(db, 2011, 4, day), CurrencyOverflow) << c.what;
        EXPECT_FALSE(db.inTransaction()) << c.what;
        EXPECT_EQ(file(), before) << c.what;
    }
}

TEST_F(Billing, OneColumnWriters)
{
    customer(1);
    using Setter = void (*)(Database&, std::int32_t, std::int32_t, std::int32_t, Currency);
    const struct { Setter set; const char* inserted; const char* updated; } cases[] = {
        {SetGGaku, "1|0|300|0|0|0|0", "1|0|-5|0|0|0|0"},
        {SetUGaku, "1|0|0|300|0|0|0", "1|0|0|-5|0|0|0"},
        {SetNGaku, "1|0|0|0|0|300|0", "1|0|0|0|0|-5|0"},
    };
    for (const auto& c : cases) {
        db.exec(QStringLiteral("DELETE FROM TtoD"));
        c.set(db, 2011, 4, 1, yen(300));
        EXPECT_EQ(month(2011, 4), QStringList{QString::fromUtf8(c.inserted)});
        c.set(db, 2011, 4, 1, yen(-5));
        EXPECT_EQ(month(2011, 4), QStringList{QString::fromUtf8(c.updated)});
    }
    db.exec(QStringLiteral("UPDATE TtoD SET ZenkaiGaku=?, SyokiFlg=1"), {yen(70)});
    SetGGaku(db, 2011, 4, 1, yen(9));
    EXPECT_EQ(month(2011, 4), QStringList{QStringLiteral("1|70|9|0|0|-5|1")});
}

// A line without an amount (Null, as an older file may hold) counts 0 and
// leaves the other lines' sums whole; a lease flag other than 1 writes no line.
TEST_F(Billing, LinesWithoutAmounts)
{
    customer(1);
    customer(2);
    customer(3, 2, 1);  // only the gas alarm: the ACU flag is not 1
    fee(3, "300");
    fee(2, "200");
    reading(1, 2011, 4, 0);
    db.exec(QStringLiteral("UPDATE Dgd SET Gaku=NULL WHERE Deal=1"));
    slip(1, 1, 1, 2011, 4, 500);
    slip(1, 2, 1, 2011, 4, 0);
    db.exec(QStringLiteral("UPDATE Dud SET Gaku=NULL WHERE Dno=1 AND Eda=2"));
    receipt(1, 1, 2011, 4, 100);
    receipt(2, 1, 2011, 4, 0);
    db.exec(QStringLiteral("UPDATE Dny SET Gaku=NULL WHERE Dno=2"));
    reading(2, 2011, 4, 1000);
    db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Deal, HinCode, Gaku, Nendo, Getudo, CreateAuto) VALUES (2, 1, 2, 1, NULL, 2011, 4, 0)"));
    RunBilling(db, 2011, 4, day);
    // Stored values as they are (ten-thousandths of a yen): no sum left Null.
    EXPECT_EQ(rows(QStringLiteral("SELECT Deal, quote(GGaku), quote(UGaku), quote(Gaku), quote(NGaku) FROM TtoD "
                                  "WHERE Nendo=2011 AND Getudo=4 ORDER BY Deal")),
              (QStringList{QStringLiteral("1|0|5000000|5000000|1000000"), QStringLiteral("2|10000000|0|10000000|0"),
                           QStringLiteral("3|0|2000000|2000000|0")}));
    EXPECT_EQ(leaseLines(), QStringList{QStringLiteral("3|1|2011-04-25|3|0|警報機リース代|null|null|200|2011|4|1")});
}
