/*
 * Runs the lookup functions against a temporary database that each test fills with its own rows,
 * then compares the results with fixed values. A row that holds Null and a row that does not exist
 * are tested apart, because the name lookups answer them differently while the number lookups give
 * 0 for both. Where a function writes through a reference, the target mostly starts with a value
 * no case expects, so a call that writes nothing fails the test. The dates and codes sit on the
 * edges: the closing day and the day after it, the turn of the year, and numbers too large to be a
 * code.
 */
#include "shell/Lookups.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::TempDatabase;

namespace {

// Joins the two outputs of GetSimeMonth into one value, so that a case compares year and month
// together.
struct Month {
    int year, month;
    bool operator==(const Month&) const = default;
};

// GoogleTest finds this through the namespace of Month and uses it in failure messages, so it has
// to stay in the same namespace as the struct. Without it a failure would print raw bytes.
void PrintTo(const Month& m, std::ostream* os) { *os << m.year << "/" << m.month; }

// Both outputs start at -1, which no case expects, so a month that GetSimeMonth leaves unwritten
// shows up as a mismatch.
Month simeMonth(Database& db, int deal, QDate d)
{
    std::int16_t y = -1, m = -1;
    GetSimeMonth(db, deal, d, y, m);
    return {y, m};
}

// NoSeikyu is fixed at 1 so that a stored flag differs from the 0 that a Null or a missing
// customer gives.
void addDeal(Database& db, int code, const Value& sime, const Value& haisou = Value(), const Value& namae = "客")
{
    db.exec(QStringLiteral("INSERT INTO Deal (Code, Sime, Haisou, Namae, NoSeikyu) VALUES (?,?,?,?,1)"),
            {code, sime, haisou, namae});
}

}  // namespace

TEST(GetSimeMonthTest, ClosingDays)
{
    TempDatabase t;
    Database& db = t.db();
    addDeal(db, 25, 25);
    addDeal(db, 30, 30);
    addDeal(db, 31, 31);
    addDeal(db, 20, 20);
    addDeal(db, 1, 0);
    addDeal(db, 2, Value());  // Null closing day
    struct Case {
        int deal;
        QDate date;
        Month expected;
    };
    // A date up to and including the closing day belongs to its own month, a later one to the
    // next. With closing day 25, 2011-12-25 stays in 2011/12 and 2011-12-26 becomes 2012/1. The
    // closing day is not fitted to the length of the month: with closing day 30, 28 February stays
    // in February, while 31 March moves to April.
    const Case cases[] = {
        {25, QDate(2011, 1, 25), {2011, 1}},
        {25, QDate(2011, 1, 26), {2011, 2}},
        {25, QDate(2011, 12, 25), {2011, 12}},
        {25, QDate(2011, 12, 26), {2012, 1}},
        {25, QDate(2011, 12, 31), {2012, 1}},
        {25, QDate(2011, 2, 28), {2011, 3}},
        {31, QDate(2011, 12, 31), {2011, 12}},
        {31, QDate(2011, 1, 1), {2011, 1}},
        {31, QDate(2012, 2, 29), {2012, 2}},
        {30, QDate(2011, 3, 31), {2011, 4}},
        {30, QDate(2011, 3, 30), {2011, 3}},
        {30, QDate(2011, 2, 28), {2011, 2}},
        {30, QDate(2011, 12, 31), {2012, 1}},
        {20, QDate(2011, 5, 20), {2011, 5}},
        {20, QDate(2011, 5, 21), {2011, 6}},
        // closing day 0 and Null: every date moves on
        {1, QDate(2011, 5, 1), {2011, 6}},
        {1, QDate(2011, 12, 1), {2012, 1}},
        {2, QDate(2011, 5, 1), {2011, 6}},
        {2, QDate(2011, 12, 31), {2012, 1}},
        // no such customer: as closing day 31
        {999, QDate(2011, 12, 31), {2011, 12}},
        {999, QDate(2011, 3, 1), {2011, 3}},
        {0, QDate(2011, 3, 31), {2011, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(simeMonth(db, c.deal, c.date), c.expected)
            << "deal " << c.deal << " " << c.date.toString(Qt::ISODate).toStdString();
}

// The key is year times 100 plus month, 2011 * 100 + 3 = 201103, so plain integer comparison also
// orders months across a new year: 201112 is less than 201201.
TEST(GetSimeMonthTest, MonthKeyOrdersMonths)
{
    EXPECT_EQ(MonthKey(2011, 3), 201103);
    EXPECT_LT(MonthKey(2011, 12), MonthKey(2012, 1));
}

TEST(LookupsTest, NamesAndPrices)
{
    TempDatabase t;
    Database& db = t.db();
    // Blanks at both ends must go, but the ideographic space between the two parts of the name
    // must stay.
    addDeal(db, 5, 31, Value(), "  山田　太郎  ");
    addDeal(db, 6, 31, Value(), Value());
    addDeal(db, 7, 31, Value(), "   ");
    db.exec(QStringLiteral("INSERT INTO Hin (Code, Namae, Tanka) VALUES (1, 'ガス', ?), (2, NULL, NULL)"),
            {Currency::fromRaw(1234567)});
    db.exec(QStringLiteral("INSERT INTO Rte (Code, Namae, Kensin) VALUES (3, '北区', 20), (4, '南区', NULL)"));

    // An existing row with a Null or blank name gives empty text, while a missing row gives a
    // single blank. Code that depends on the difference must not trim the result before testing
    // it.
    EXPECT_EQ(GetName(db, "Deal", 5), "山田　太郎");
    EXPECT_EQ(GetName(db, "Deal", 6), "");
    EXPECT_EQ(GetName(db, "Deal", 7), "");
    EXPECT_EQ(GetName(db, "Deal", 8), " ");
    EXPECT_EQ(GetName(db, "Deal", 0), " ");
    EXPECT_EQ(GetName(db, "Rte", 3), "北区");
    EXPECT_EQ(GetName(db, "Hin", 2), "");
    EXPECT_EQ(GetDealName(db, 5), "山田　太郎");
    // A table name cannot be bound as an SQL parameter, so it becomes part of the statement text.
    // GetName throws for this argument instead of running it.
    EXPECT_THROW(GetName(db, "Deal WHERE 1=1 --", 5), std::invalid_argument);

    QString name;
    std::int16_t flag = -1;
    GetNamaeNoSeikyu(db, "Deal", 5, name, flag);
    EXPECT_EQ(name, "山田　太郎");
    EXPECT_EQ(flag, 1);
    db.exec(QStringLiteral("UPDATE Deal SET NoSeikyu=NULL WHERE Code=6"));
    GetNamaeNoSeikyu(db, "Deal", 6, name, flag);
    EXPECT_EQ(name, "");
    EXPECT_EQ(flag, 0);
    // The variables still hold the results of the call before, so the single blank proves that a
    // missing row overwrites the name too.
    GetNamaeNoSeikyu(db, "Deal", 99, name, flag);
    EXPECT_EQ(name, " ");
    EXPECT_EQ(flag, 0);

    // The price must come back with the same raw value that was bound, without rounding on the way
    // through the column. A Null price and an unknown code both give a zero amount.
    EXPECT_EQ(GetHinTanka(db, 1), Currency::fromRaw(1234567));
    EXPECT_EQ(GetHinTanka(db, 2), Currency());
    EXPECT_EQ(GetHinTanka(db, 3), Currency());

    EXPECT_EQ(GetRteKensin(db, 3), 20);
    EXPECT_EQ(GetRteKensin(db, 4), 0);
    EXPECT_EQ(GetRteKensin(db, 5), 0);
}

// Both functions build on the highest value in use. GetNextCode adds 1 and starts at 1 in an empty
// table; NextHaisou adds 10 and starts at 10, so 120 leads to 130.
TEST(LookupsTest, NextCodes)
{
    TempDatabase t;
    Database& db = t.db();
    EXPECT_EQ(GetNextCode(db, "Hin"), 1);
    EXPECT_EQ(NextHaisou(db), 10);
    db.exec(QStringLiteral("INSERT INTO Hin (Code, Namae) VALUES (2, 'a'), (7, 'b')"));
    EXPECT_EQ(GetNextCode(db, "Hin"), 8);  // lower free codes are not reused

    // customers without a route order only: still 10
    addDeal(db, 1, 31);
    EXPECT_EQ(NextHaisou(db), 10);
    // the highest order of every area counts
    db.exec(QStringLiteral("INSERT INTO Deal (Code, Rte, Haisou) VALUES (2, 1, 30), (3, 2, 120), (4, 1, 50)"));
    EXPECT_EQ(NextHaisou(db), 130);
    EXPECT_EQ(GetNextCode(db, "Deal"), 5);
}

// The digits are picked out of the text and looked up as a number, so "〒100-0001" finds code
// 1000001 and "064-0941" finds 640941. The address is filled in only when it is empty or blank.
TEST(LookupsTest, ZipToAddr)
{
    TempDatabase t;
    Database& db = t.db();
    // The row with code 0 is there to make the case without digits visible: without it, that case
    // would look the same as a failed lookup.
    db.exec(QStringLiteral("INSERT INTO Zip7 (Code, Addr) VALUES (1000001, '東京都千代田区千代田'), (0, 'ゼロ'), "
                           "(640941, '北海道札幌市中央区旭ケ丘')"));
    struct Case {
        const char* zip;
        const char* addrBefore;
        const char* addrAfter;
    };
    // The last case has 23 digits, more than a 64-bit integer can hold. It has to end as "not
    // found", with the address left empty.
    const Case cases[] = {
        {"1000001", "", "東京都千代田区千代田"},
        {"100-0001", "", "東京都千代田区千代田"},
        {"〒100-0001", "   ", "東京都千代田区千代田"},
        {"064-0941", "", "北海道札幌市中央区旭ケ丘"},  // a leading zero is part of the number only
        {"1000001", "大阪府", "大阪府"},             // a typed address stays
        {"9999999", "", ""},
        {"", "", "ゼロ"},                            // no digits: code 0
        {"12345678901234567890123", "", ""},
    };
    for (const auto& c : cases) {
        QString addr = QString::fromUtf8(c.addrBefore);
        ZipToAddr(db, QString::fromUtf8(c.zip), addr);
        EXPECT_EQ(addr, QString::fromUtf8(c.addrAfter)) << c.zip;
    }
}

TEST(LookupsTest, PrevKensinDate)
{
    TempDatabase t;
    Database& db = t.db();
    // The rows of customer 1 are inserted out of order, so the result cannot depend on the order
    // of insertion. For 2011/1 both 2010/11 and 2010/12 are earlier, and the later of them gives
    // 2010/12/19.
    db.exec(QStringLiteral("INSERT INTO Dgd (Nendo, Getudo, Deal, Hi) VALUES "
                           "(2010, 11, 1, 18), (2011, 1, 1, 20), (2010, 12, 1, 19), (2011, 2, 1, 21), "
                           "(2011, 1, 2, 0), (2011, 1, 3, NULL), (2010, 12, 4, 31)"));
    struct Case {
        int year, month, deal;
        const char* expected;
    };
    const Case cases[] = {
        {2011, 2, 1, "2011/1/20"},   // the latest earlier month, not the current one
        {2011, 3, 1, "2011/2/21"},
        {2011, 1, 1, "2010/12/19"},  // across the year
        {2010, 11, 1, ""},           // nothing earlier
        {2011, 2, 2, ""},            // day 0
        {2011, 2, 3, ""},            // day Null
        {2011, 1, 4, "2010/12/31"},
        {2011, 2, 9, ""},            // no readings
    };
    for (const auto& c : cases) {
        // Starting from "old" shows that the function clears the text when it finds no date,
        // rather than leaving what was there.
        QString text = QStringLiteral("old");
        GetPrevKensinDate(db, c.year, c.month, c.deal, text);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.year << "/" << c.month << " deal " << c.deal;
        EXPECT_EQ(GetPrevKensinDate(db, c.year, c.month, c.deal), text);
    }
    // A day that the month does not have names no date.
    db.exec(QStringLiteral("INSERT INTO Dgd (Nendo, Getudo, Deal, Hi) VALUES (2011, 2, 5, 30)"));
    QString text = QStringLiteral("old");
    GetPrevKensinDate(db, 2011, 3, 5, text);
    EXPECT_EQ(text, "");
}

TEST(LookupsTest, GetContents)
{
    TempDatabase t;
    Database& db = t.db();
    EXPECT_EQ(GetContents(db, QStringLiteral("SELECT Contents FROM zSysFunc WHERE Code=1")), "");
    // The column is named in lower case here and with a capital in the queries; SQLite ignores
    // case in column names. Contents come back trimmed, and Null reads the same as a missing row.
    db.exec(QStringLiteral("INSERT INTO zSysFunc (Code, contents) VALUES (1, ' 25 '), (3, NULL)"));
    EXPECT_EQ(GetContents(db, QStringLiteral("SELECT Contents FROM zSysFunc WHERE Code=1")), "25");
    EXPECT_EQ(GetContents(db, QStringLiteral("SELECT Contents FROM zSysFunc WHERE Code=3")), "");
}
