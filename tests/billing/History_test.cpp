// The look-ups that read a customer's history to find one row (the latest
// earlier reading, the balance carried from the latest earlier totals row,
// the automatic lease slip of the month) and the billing run built on them,
// pinned on a small history with gaps of months, a year boundary, a meter
// exchange, a Null reading, rows dated after the month, opening rows set by
// hand and customers with no earlier month. The expected rows were taken
// from the program before these look-ups were given their own index, so the
// tests hold them to the same results.
#include "billing/BillingRun.h"
#include "billing/Tto.h"
#include "entry/GasMeter.h"
#include "entry/ReadingFixture.h"
#include "entry/SlipGRules.h"
#include "reports/InvoiceData.h"
#include "shell/Lookups.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <vector>

using namespace kavro;
using namespace kavro::test;

namespace {

Currency yen(std::int64_t y) { return Currency::fromYen(y); }

using Rows = std::vector<std::string>;

std::string str(Currency c) { return c.toString().toStdString(); }

// Customers 1 to 8 in areas 1 and 2; the month to create and bill is 2024/4.
//  1: read and billed every month from 2023/10, across the year; leases an
//     ACU and an alarm, with automatic slips in 2024/2 and 2024/3;
//  2: read in 2023/8 and 2023/12 only, totals rows in the same months (gaps);
//  3: meter exchanged in 2024/2, not read in 2024/3; an opening balance set
//     by hand in 2024/2 over an earlier row; leases an alarm, and already has
//     an automatic slip of 2024/4 (a month billed before);
//  4: the reading of 2024/3 holds no current value (Null); an opening row of
//     2024/4 itself, set by hand;
//  5: a reading and a totals row of 2024/6 only (after the month);
//  6: nothing at all (a new customer);
//  7: overpaid: a credit carried;
//  8: Null money columns and a Null flag in his latest earlier totals row.
class History : public ::testing::Test {
protected:
    TempDatabase t;
    Database& db = t.db();
    FakeDialogs dialogs;
    ScopedDialogProvider use{dialogs};

    void SetUp() override
    {
        AddArea(db, 1, "東町");
        AddArea(db, 2, "西町");
        const char* names[] = {"一", "二", "三", "四", "五", "六", "七", "八"};
        for (int c = 1; c <= 8; ++c) AddCustomer(db, c, names[c - 1], c % 2 + 1, 10 * (9 - c));
        db.exec(QStringLiteral("UPDATE Deal SET ACU=1, Keihou=1 WHERE Code=1"));
        db.exec(QStringLiteral("UPDATE Deal SET ACU=0, Keihou=1 WHERE Code=3"));
        db.exec(QStringLiteral("INSERT INTO UserOP (Code, contents) VALUES (2, '200'), (3, '300')"));
        AddBand(db, 1, 0, 10, "1500", "475.5");
        AddBand(db, 1, 11, 100, "6500", "450");

        for (int k = 0; k < 6; ++k) {  // 2023/10 .. 2024/3
            const int y = k < 3 ? 2023 : 2024, m = k < 3 ? 10 + k : k - 2;
            const std::int64_t meter = 100 + 15 * k;
            reading(y, m, 1, yen(meter - 15), {}, {}, yen(meter), yen(3000 + k));
            totals(1, y, m, yen(1000 * k), yen(3000 + k), yen(k == 4 || k == 5 ? 500 : 0), yen(2500), 0);
            if (k < 5) reading(y, m, 4, yen(40 + k), {}, {}, yen(41 + k), yen(100));
        }
        reading(2024, 3, 4, yen(45), {}, {}, Value(), yen(0));
        reading(2023, 8, 2, yen(450), {}, {}, yen(500), yen(2100));
        reading(2023, 12, 2, yen(500), {}, {}, yen(560), yen(2600));
        totals(2, 2023, 8, yen(0), yen(2100), yen(0), yen(0), 0);
        totals(2, 2023, 12, yen(2100), yen(2600), yen(700), yen(1000), 0);
        reading(2024, 1, 3, yen(950), {}, {}, yen(1000), yen(4000));
        reading(2024, 2, 3, yen(1000), yen(1050), yen(0), yen(30), yen(9000));
        totals(3, 2023, 11, yen(0), yen(4000), yen(0), yen(0), 0);
        totals(3, 2024, 2, yen(5000), yen(9000), yen(200), yen(3000), 1);
        totals(4, 2024, 3, yen(300), yen(100), yen(0), yen(50), 0);
        totals(4, 2024, 4, yen(7777), yen(0), yen(0), yen(0), 1);
        reading(2024, 6, 5, yen(10), {}, {}, yen(20), yen(1500));
        totals(5, 2024, 6, yen(0), yen(1500), yen(0), yen(0), 0);
        totals(7, 2024, 2, yen(0), yen(3000), yen(0), yen(4200), 0);
        db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, GGaku, SyokiFlg) VALUES (8, 2024, 1, ?, NULL)"), {yen(800)});
        totals(8, 2023, 12, yen(100), yen(100), yen(100), yen(100), 0);

        // Sales lines of other months and of the month; the lease slips of
        // customer 1 before, and customer 3's of the month under number 50.
        slip(10, 1, 1, 2024, 2, yen(300), 1, AcuLeaseName());
        slip(10, 2, 1, 2024, 2, yen(200), 1, AlarmLeaseName());
        slip(11, 1, 1, 2024, 3, yen(300), 1, AcuLeaseName());
        slip(11, 2, 1, 2024, 3, yen(200), 1, AlarmLeaseName());
        slip(12, 1, 1, 2024, 3, yen(500), 0, QStringLiteral("調整器"));
        slip(50, 1, 3, 2024, 4, yen(150), 1, AlarmLeaseName());
        slip(51, 1, 2, 2024, 4, yen(700), 0, QStringLiteral("ホース"));
        slip(51, 2, 2, 2024, 4, yen(80), 0, QStringLiteral("バンド"));
        slip(52, 1, 5, 2024, 5, yen(999), 0, QStringLiteral("先の月"));
        receipt(1, 1, 2024, 3, yen(2500));
        receipt(2, 1, 2024, 4, yen(2000));
        receipt(3, 7, 2024, 4, yen(100));
        receipt(4, 6, 2024, 5, yen(123));
    }

    void reading(int y, int m, int deal, Value zenkai, Value koukan, Value koukanGo, Value konkai, Value gaku)
    {
        db.exec(QStringLiteral("INSERT INTO Dgd (Nendo, Getudo, Deal, ZenkaiMeter, KoukanMeter, KoukanGoMeter, KonkaiMeter, "
                               "Suu, Gaku, Hi) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 20)"),
                {y, m, deal, zenkai, koukan, koukanGo, konkai, gaku});
    }
    void totals(int deal, int y, int m, Currency zenkai, Currency g, Currency u, Currency n, int syoki)
    {
        db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {deal, y, m, zenkai, g, u, g + u, n, syoki});
    }
    void slip(int dno, int eda, int deal, int y, int m, Currency gaku, int autoLine, const QString& name)
    {
        db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, Nendo, Getudo, CreateAuto) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {dno, eda, QDate(y, m, 5), deal, autoLine ? 0 : 1, name, gaku, y, m, autoLine});
    }
    void receipt(int dno, int deal, int y, int m, Currency gaku)
    {
        db.exec(QStringLiteral("INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Kubun) VALUES (?, 1, ?, ?, ?, ?, ?, 1)"),
                {dno, QDate(y, m, 12), deal, y, m, gaku});
    }

    // The rows of a query, each as "a|b|c" with Null shown.
    Rows rows(const QString& sql)
    {
        Rows out;
        for (const QString& r : RowsOf(db, sql)) out.push_back(r.toStdString());
        return out;
    }
    Rows allTotals()
    {
        return rows(QStringLiteral("SELECT Deal, Nendo, Getudo, ZenkaiGaku/10000, GGaku/10000, UGaku/10000, Gaku/10000, "
                                   "NGaku/10000, SyokiFlg FROM TtoD ORDER BY Deal, Nendo, Getudo"));
    }
    Rows allSlips()
    {
        return rows(QStringLiteral("SELECT Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku/10000, Nendo, Getudo, CreateAuto "
                                   "FROM Dud ORDER BY Dno, Eda"));
    }
};

}  // namespace

TEST_F(History, LatestEarlierReading)
{
    struct Case { int deal, year, month; const char* expected; };
    const Case cases[] = {
        {1, 2024, 4, "175"},  {1, 2024, 1, "130"},  {1, 2023, 10, "0"},  // the month itself never counts
        {1, 2023, 12, "115"}, {2, 2024, 4, "560"},  {2, 2023, 12, "500"}, {2, 2023, 9, "500"},
        {2, 2023, 8, "0"},    {3, 2024, 4, "30"},   {3, 2024, 2, "1000"}, {4, 2024, 4, "0"},  // a Null reading
        {4, 2024, 3, "45"},   {5, 2024, 4, "0"},    {5, 2024, 7, "20"},   {6, 2024, 4, "0"},
        {9, 2024, 4, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(GetPrevMeter(db, c.year, c.month, c.deal)), c.expected) << c.deal << " " << c.year << "/" << c.month;

    // 表示 of the month creates every customer's row from the same readings.
    SlipGRules rules(db);
    rules.init();
    const auto shown = rules.DispList(QStringLiteral("2024"), QStringLiteral("4"), QStringLiteral("20"), QString(), QString());
    ASSERT_TRUE(shown.created);
    EXPECT_EQ(rows(QStringLiteral("SELECT Deal, ZenkaiMeter/10000, KoukanMeter, KoukanGoMeter, KonkaiMeter, Suu, Gaku, Hi "
                                  "FROM Dgd WHERE Nendo=2024 AND Getudo=4 ORDER BY Deal")),
              (Rows{"1|175|0|0|0|0|0|20", "2|560|0|0|0|0|0|20", "3|30|0|0|0|0|0|20", "4|0|0|0|0|0|0|20",
                    "5|0|0|0|0|0|0|20", "6|0|0|0|0|0|0|20", "7|0|0|0|0|0|0|20", "8|0|0|0|0|0|0|20"}));
    // One area alone, in a month none of its customers has.
    const auto area = rules.DispList(QStringLiteral("2024"), QStringLiteral("5"), QStringLiteral("20"), QStringLiteral("2"),
                                     QString());
    ASSERT_TRUE(area.created);
    EXPECT_EQ(rows(QStringLiteral("SELECT Deal, ZenkaiMeter/10000 FROM Dgd WHERE Nendo=2024 AND Getudo=5 ORDER BY Deal")),
              (Rows{"1|0", "3|0", "5|0", "7|0"}));
}

TEST_F(History, CarriedBalance)
{
    struct Case { int deal, year, month; std::int64_t carried, opening; };
    const Case cases[] = {
        {1, 2024, 4, 6005, 6005}, {1, 2024, 3, 5004, 5000}, {1, 2023, 10, 0, 0},  {1, 2024, 1, 2502, 3000},
        {2, 2024, 4, 4400, 4400}, {2, 2023, 12, 2100, 2100}, {2, 2023, 9, 2100, 2100}, {3, 2024, 4, 11200, 11200},
        {3, 2024, 2, 4000, 5000}, {4, 2024, 4, 350, 7777},   {5, 2024, 4, 0, 0},     {5, 2024, 7, 1500, 1500},
        {6, 2024, 4, 0, 0},       {7, 2024, 4, -1200, -1200}, {8, 2024, 4, 800, 800}, {8, 2024, 1, 200, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(GetZenkaiGaku(db, c.deal, c.year, c.month)), str(yen(c.carried))) << c.deal << " " << c.year << "/" << c.month;
        EXPECT_EQ(str(OpeningBalance(db, c.deal, c.year, c.month)), str(yen(c.opening))) << c.deal << " " << c.year << "/" << c.month;
    }
}

TEST_F(History, BillingRunOfTheMonthAgainAndOfAnEarlierMonth)
{
    reading(2024, 4, 1, yen(175), {}, {}, yen(190), yen(3100));
    reading(2024, 4, 3, yen(30), {}, {}, yen(35), yen(2000));
    const Rows before = allTotals();
    RunBilling(db, 2024, 4, QDate(2024, 4, 28));
    const Rows month = rows(QStringLiteral(
        "SELECT Deal, ZenkaiGaku/10000, GGaku/10000, UGaku/10000, Gaku/10000, NGaku/10000, SyokiFlg FROM TtoD "
        "WHERE Nendo=2024 AND Getudo=4 ORDER BY Deal"));
    EXPECT_EQ(month, (Rows{"1|6005|3100|500|3600|2000|0", "2|4400|0|780|780|0|0",
                                  "3|11200|2000|200|2200|0|0", "4|7777|0|0|0|0|1", "5|0|0|0|0|0|0",
                                  "6|0|0|0|0|0|0", "7|-1200|0|0|0|100|0", "8|800|0|0|0|0|0"}));
    // The lease slips: customer 1's under a new number, customer 3's under his own.
    EXPECT_EQ(allSlips(), (Rows{
                              "10|1|2024-02-05|1|0|ACUリース代|300|2024|2|1", "10|2|2024-02-05|1|0|警報機リース代|200|2024|2|1",
                              "11|1|2024-03-05|1|0|ACUリース代|300|2024|3|1", "11|2|2024-03-05|1|0|警報機リース代|200|2024|3|1",
                              "12|1|2024-03-05|1|1|調整器|500|2024|3|0",       "50|1|2024-04-28|3|0|警報機リース代|200|2024|4|1",
                              "51|1|2024-04-05|2|1|ホース|700|2024|4|0",       "51|2|2024-04-05|2|1|バンド|80|2024|4|0",
                              "52|1|2024-05-05|5|1|先の月|999|2024|5|0",       "53|1|2024-04-28|1|0|ACUリース代|300|2024|4|1",
                              "53|2|2024-04-28|1|0|警報機リース代|200|2024|4|1"}));
    // No other month's row changed.
    const auto otherMonths = [](Rows r) {
        r.erase(std::remove_if(r.begin(), r.end(), [](const std::string& row) { return row.find("|2024|4|") != std::string::npos; }),
                r.end());
        return r;
    };
    EXPECT_EQ(otherMonths(allTotals()), otherMonths(before));

    // Billed again on the same lines: the same rows and slips.
    const Rows totalsOnce = allTotals(), slipsOnce = allSlips();
    RunBilling(db, 2024, 4, QDate(2024, 4, 28));
    EXPECT_EQ(allTotals(), totalsOnce);
    EXPECT_EQ(allSlips(), slipsOnce);

    // An earlier month billed again out of order: its own rows only.
    RunBilling(db, 2024, 2, QDate(2024, 2, 27));
    EXPECT_EQ(rows(QStringLiteral("SELECT Deal, ZenkaiGaku/10000, GGaku/10000, UGaku/10000, NGaku/10000, SyokiFlg "
                                  "FROM TtoD WHERE Nendo=2024 AND Getudo=2 ORDER BY Deal")),
              (Rows{"1|3503|3004|500|0|0", "2|4400|0|0|0|0", "3|5000|9000|200|0|1",
                           "4|0|100|0|0|0", "5|0|0|0|0|0", "6|0|0|0|0|0", "7|0|0|0|0|0",
                           "8|800|0|0|0|0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Dno, Eda, Hizuke, Gaku/10000 FROM Dud WHERE Nendo=2024 AND Getudo=2 ORDER BY Dno, Eda")),
              (Rows{"10|1|2024-02-27|300", "10|2|2024-02-27|200", "54|1|2024-02-27|200"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Nen, Tuki, Hizuke FROM Syukei ORDER BY Nen, Tuki")),
              (Rows{"2024|2|2024-02-27", "2024|4|2024-04-28"}));
}

namespace {

// Customers 1 to 3 with `months` months of readings, totals rows, a slip
// line and a lease slip each, the last month 2024/3; customer 1 leases.
void WriteHistory(Database& db, int months)
{
    Transaction t(db);
    AddCustomer(db, 1, "一", 1, 10);
    AddCustomer(db, 2, "二", 1, 20);
    AddCustomer(db, 3, "三", 1, 30);
    db.exec(QStringLiteral("UPDATE Deal SET ACU=1, Keihou=1 WHERE Code=1"));
    int dno = 0;
    for (int k = 0; k < months; ++k) {
        const int key = (2024 * 12 + 2) - (months - 1 - k);
        const int y = key / 12, m = key % 12 + 1;
        for (int c = 1; c <= 3; ++c) {
            db.exec(QStringLiteral("INSERT INTO Dgd (Nendo, Getudo, Deal, ZenkaiMeter, KonkaiMeter, Gaku, Hi) VALUES (?, ?, ?, ?, ?, ?, 20)"),
                    {y, m, c, yen(10 * k), yen(10 * k + 10), yen(3000)});
            db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                                   "VALUES (?, ?, ?, ?, 3000, 500, 3500, 3000, 0)"),
                    {c, y, m, yen(500 * k)});
            db.exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, Nendo, Getudo, CreateAuto) "
                                   "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {++dno, QDate(y, m, 5), c, c == 1 ? 0 : 1, c == 1 ? AcuLeaseName() : QStringLiteral("品"), yen(500), y, m,
                     c == 1 ? 1 : 0});
        }
    }
    t.commit();
}

// The engine's steps (virtual machine instructions, through its progress
// callback) that `work` takes: a count, not a time.
long long Steps(Database& db, const std::function<void()>& work)
{
    long long n = 0;
    sqlite3_progress_handler(db.handle(), 1, [](void* p) { ++*static_cast<long long*>(p); return 0; }, &n);
    work();
    sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
    return n;
}

}  // namespace

// Every look-up of a customer's latest earlier row, and the month's work
// built on them, takes as many steps with twenty years of history as with
// two: one seek into the customer's months, never a walk through them.
TEST(HistoryLength, LookUpsAndTheMonthsWorkDoNotWalkTheHistory)
{
    TempDatabase shortHistory, longHistory;
    WriteHistory(shortHistory.db(), 24);
    WriteHistory(longHistory.db(), 240);
    FakeDialogs dialogs;
    ScopedDialogProvider use(dialogs);
    // Each run is undone, so that the two files stay alike.
    const auto undone = [](const std::function<void(Database&)>& work) {
        return [work](Database& db) {
            Transaction t(db);
            work(db);
            t.rollback();
        };
    };
    const struct {
        const char* name;
        std::function<void(Database&)> run;
    } work[] = {
        {"GetPrevMeter", [](Database& db) { GetPrevMeter(db, 2024, 4, 2); }},
        {"GetPrevKensinDate", [](Database& db) { GetPrevKensinDate(db, 2024, 4, 2); }},
        {"GetZenkaiGaku", [](Database& db) { GetZenkaiGaku(db, 2, 2024, 4); }},
        {"OpeningBalance", [](Database& db) { OpeningBalance(db, 2, 2024, 4); }},
        {"ReadSlipLines", [](Database& db) { ReadSlipLines(db, 2, 2024, 3); }},
        {"MakeLeaseSlip", undone([](Database& db) { MakeLeaseSlip(db, 2024, 3, QDate(2024, 3, 28), 1, 1, 1); })},
        {"SetNGakuOfMonth", undone([](Database& db) { SetNGakuOfMonth(db, 2, 2024, 4, true); })},
        {"表示 of a new month", undone([](Database& db) {
             SlipGRules rules(db);
             rules.DispList(QStringLiteral("2024"), QStringLiteral("4"), QStringLiteral("20"), QString(), QString());
         })},
        {"UpdateZenkaiAll", undone([](Database& db) { UpdateZenkaiAll(db, 2024, 4); })},
        {"RunBilling", undone([](Database& db) { RunBilling(db, 2024, 4, QDate(2024, 4, 28)); })},
    };
    for (const auto& w : work) {
        const long long few = Steps(shortHistory.db(), [&] { w.run(shortHistory.db()); });
        const long long many = Steps(longHistory.db(), [&] { w.run(longHistory.db()); });
        EXPECT_GT(few, 0) << w.name;
        EXPECT_EQ(many, few) << w.name;
    }
}
