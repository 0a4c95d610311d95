#include "master/LeaseFees.h"
#include "master/LookupLists.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::TempDatabase;

namespace {

QStringList Column(const LookupRows& rows, int c)
{
    QStringList out;
    for (const QStringList& r : rows) out << r.at(c);
    return out;
}

void AddArea(Database& db, int code, const char* kana, const char* name)
{
    db.exec(QStringLiteral("INSERT INTO Rte (Code,Kana,Namae) VALUES (?,?,?)"),
            {code, QString::fromUtf8(kana), QString::fromUtf8(name)});
}

}  // namespace

TEST(HelpList, FirstListIsEveryRowByReadingInDictionaryOrder)
{
    TempDatabase tmp;
    AddArea(tmp.db(), 1, "ﾜｶﾊﾞ", "若葉");
    AddArea(tmp.db(), 2, "ｱｵﾊﾞ", "青葉");
    AddArea(tmp.db(), 3, "ｦﾀﾞ", "小田");      // byte order would put it first
    AddArea(tmp.db(), 0, "ｶﾜ", "川");          // code 0 is listed too
    AddArea(tmp.db(), 4, "ｶﾞｸ", "学");
    AddArea(tmp.db(), 5, "ｶﾜ", "河");          // same reading: by code
    const LookupRows rows = HelpFirstList(tmp.db(), QStringLiteral("Rte"));
    EXPECT_EQ(Column(rows, 0), (QStringList{"2", "4", "0", "5", "1", "3"}));
    EXPECT_EQ(rows[0][1], QStringLiteral("青葉"));
    EXPECT_EQ(HelpLayout(QStringLiteral("Rte"))[1].widthTwips, 7000);
    EXPECT_EQ(HelpLayout(QStringLiteral("Hin"))[1].widthTwips, 4000);
}

// What the user types is matched literally: "%", "_", "\" and quotes are
// part of the text looked for, not wildcards or SQL.
TEST(HelpList, SearchMatchesTypedTextLiterally)
{
    TempDatabase tmp;
    Database& db = tmp.db();
    db.exec(QStringLiteral("INSERT INTO Hin (Code,Kana,Namae) VALUES (1,'ｶﾞｽ','ガス10%引'),(2,'ｶﾞｽ2','ガス100円'),"
                           "(3,'ﾎﾞﾝﾍﾞ','O''Neil_A'),(4,'ｺﾝﾛ','OXNeilBA'),(5,'ｺﾝﾛ2','C:\\x'),(0,'ｶﾞｽ','ゼロ')"));
    const struct { const char* kana; const char* name; QStringList codes; } cases[] = {
        {"", "10%", {"1"}},
        {"", "O'Neil_", {"3"}},
        {"", "_", {"3"}},
        {"", "\\", {"5"}},
        {" ｶﾞｽ ", "", {"1", "2"}},         // trimmed; code 0 never in a search
        {"", "", {"1", "2", "3", "4", "5"}},
        {"ｺﾝﾛ", "Neil", {"4"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Column(HelpSearchList(db, QStringLiteral("Hin"), QString::fromUtf8(c.kana), QString::fromUtf8(c.name)), 0), c.codes)
            << c.kana << "/" << c.name;
}

TEST(HelpList, ReadingOrNameAloneOrdersByItThenCode)
{
    TempDatabase tmp;
    AddArea(tmp.db(), 1, "ﾐﾅﾐﾏﾁ", "南町");
    AddArea(tmp.db(), 2, "ｱｻﾏﾁ", "朝町");
    AddArea(tmp.db(), 3, "ｦﾏﾁ", "尾町");
    EXPECT_EQ(Column(HelpSearchList(tmp.db(), QStringLiteral("Rte"), QStringLiteral("ﾏﾁ"), {}), 0), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(Column(HelpSearchList(tmp.db(), QStringLiteral("Rte"), QStringLiteral("ﾏﾁ"), QStringLiteral("町")), 0),
              (QStringList{"1", "2", "3"}));
}

// The bank table has no reading or name column: the search looks in the
// bank and branch names, and the list shows code, branch and bank name.
TEST(HelpList, BankSearchLooksInBankAndBranchNames)
{
    TempDatabase tmp;
    tmp.db().exec(QStringLiteral("INSERT INTO Bnk (Code,Stn,BkName,StnName) VALUES (5,12,'ﾐﾂﾋﾞｼ','ﾎﾝﾃﾝ'),(9900,0,'ﾕｳﾁｮ',NULL),"
                                 "(138,3,'ﾖｺﾊﾏ','ﾐﾂｷｮｳ')"));
    EXPECT_EQ(HelpFirstList(tmp.db(), QStringLiteral("Bnk")),
              (LookupRows{{"0005", "012", "ﾐﾂﾋﾞｼ"}, {"0138", "003", "ﾖｺﾊﾏ"}, {"9900", "000", "ﾕｳﾁｮ"}}));
    EXPECT_EQ(Column(HelpSearchList(tmp.db(), QStringLiteral("Bnk"), QStringLiteral("ﾐﾂ"), {}), 0), (QStringList{"0005", "0138"}));
    EXPECT_EQ(Column(HelpSearchList(tmp.db(), QStringLiteral("Bnk"), {}, QStringLiteral("ﾎﾝﾃﾝ")), 0), (QStringList{"0005"}));
    EXPECT_EQ(Column(HelpSearchList(tmp.db(), QStringLiteral("Bnk"), QStringLiteral("ﾐﾂ"), QStringLiteral("ｷｮｳ")), 0),
              (QStringList{"0138"}));
}

TEST(CustomerSearch, ListsByAreaDeliveryOrderAndCode)
{
    TempDatabase tmp;
    tmp.db().exec(QStringLiteral(
        "INSERT INTO Deal (Code,Rte,Haisou,Kana,Namae,TEL) VALUES (1,2,20,'ﾔﾏﾀﾞ','山田','03-1'),(2,1,NULL,'ﾀﾅｶ','田中',NULL),"
        "(3,2,10,'ﾔﾏﾓﾄ','山本','03-3'),(4,1,5,'ｵ''ﾆｰﾙ','O''Neil',''),(0,1,1,'ｾﾞﾛ','零','')"));
    const LookupRows all = DealSearchList(tmp.db(), {}, {}, {});
    EXPECT_EQ(Column(all, 1), (QStringList{"2", "4", "3", "1"}));
    EXPECT_EQ(all[0], (QStringList{"", "2", "田中", "ﾀﾅｶ", ""}));
    EXPECT_EQ(Column(DealSearchList(tmp.db(), QStringLiteral("ﾔﾏ"), {}, QStringLiteral("2")), 1), (QStringList{"3", "1"}));
    EXPECT_EQ(Column(DealSearchList(tmp.db(), {}, QStringLiteral("O'N"), {}), 1), QStringList{"4"});
    EXPECT_TRUE(DealSearchList(tmp.db(), {}, {}, QStringLiteral("abc")).empty());  // area 0
    EXPECT_EQ(DealLayout()[1].heading, QStringLiteral("ｺｰﾄﾞ"));
}

TEST(SlipLists, OneRowPerSlipWithItsTotalAndOneRowPerReceiptLine)
{
    TempDatabase tmp;
    Database& db = tmp.db();
    db.exec(QStringLiteral("INSERT INTO Deal (Code,Namae) VALUES (1,'山田'),(2,'田中')"));
    const auto line = [&](int dno, int eda, const char* date, int deal, const char* hin, std::int64_t yen) {
        db.exec(QStringLiteral("INSERT INTO Dud (Dno,Eda,Hizuke,Deal,HinNamae,Gaku) VALUES (?,?,?,?,?,?)"),
                {dno, eda, QDate::fromString(QString::fromUtf8(date), Qt::ISODate), deal, QString::fromUtf8(hin), Currency::fromYen(yen)});
    };
    line(10, 2, "2011-03-05", 1, "ﾎﾞﾝﾍﾞ", 300);
    line(10, 1, "2011-03-05", 1, "ｺﾝﾛ", 1200);
    line(11, 1, "2011-03-07", 2, "ｶﾞｽ", 0);
    line(12, 1, "2011-03-08", 99, "ｶﾞｽ", 500);  // no such customer: not listed
    EXPECT_EQ(SlipList(db), (LookupRows{{"11", "2011/03/07", "田中", "ｶﾞｽ", ""}, {"10", "2011/03/05", "山田", "ｺﾝﾛ", "1,500"}}));

    const auto receipt = [&](int dno, const char* date, int deal, std::int64_t yen) {
        db.exec(QStringLiteral("INSERT INTO Dny (Dno,Hizuke,Deal,Gaku) VALUES (?,?,?,?)"),
                {dno, QDate::fromString(QString::fromUtf8(date), Qt::ISODate), deal, Currency::fromYen(yen)});
    };
    receipt(5, "2011-02-01", 1, 1000);
    receipt(6, "2011-03-01", 1, 200);
    receipt(6, "2011-03-01", 1, 0);
    receipt(7, "2011-04-01", 2, 50);
    EXPECT_EQ(ReceiptList(db, 1), (LookupRows{{"6", "2011/03/01", "200"}, {"6", "2011/03/01", ""}, {"5", "2011/02/01", "1,000"}}));
    EXPECT_TRUE(ReceiptList(db, 3).empty());
}

// A fee of five digits was shown as "12,345" in a box of five bytes, so
// leaving the box cut it to 1234. The box has no limit now; the fee shown
// reads back as the fee stored.
TEST(LeaseFees, FeesOpenAndSaveWhole)
{
    TempDatabase tmp;
    Database& db = tmp.db();
    EXPECT_EQ(LoadLeaseFees(db, {QStringLiteral("9"), QStringLiteral("9")}).alarm, QString());
    SaveLeaseFees(db, {QString(), QStringLiteral("1,500")});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT contents FROM UserOP WHERE Code=2")).toString(), QStringLiteral("0"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT contents FROM UserOP WHERE Code=3")).toString(), QStringLiteral("1500"));
    for (const char* fee : {"12345", "123456"}) {
        SaveLeaseFees(db, {QString::fromUtf8(fee), QStringLiteral("0")});
        const LeaseFeeTexts shown = LoadLeaseFees(db);
        EXPECT_EQ(shown.acu, QString());
        SaveLeaseFees(db, shown);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT contents FROM UserOP WHERE Code=2")).toString(), QString::fromUtf8(fee));
    }
    // A fee typed with a fraction is stored with it; it opens as the whole
    // yen the billing run charges for it (halves to even), so saving what
    // opened changes no charge.
    const struct { const char* stored; const char* shown; const char* saved; } fractions[] = {
        {"1500.4", "1,500", "1500"}, {"1500.6", "1,501", "1501"}, {"1500.5", "1,500", "1500"},
        {"1501.5", "1,502", "1502"}, {"0.4", "", "0"},            {"-2.5", "-2", "-2"},
    };
    for (const auto& c : fractions) {
        SaveLeaseFees(db, {QString::fromUtf8(c.stored), QStringLiteral("0")});
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT contents FROM UserOP WHERE Code=2")).toString(), QString::fromUtf8(c.stored));
        const Currency charged = ReadLeaseFeeYen(db).alarm;
        const LeaseFeeTexts shown = LoadLeaseFees(db);
        EXPECT_EQ(shown.alarm, QString::fromUtf8(c.shown)) << c.stored;
        SaveLeaseFees(db, shown);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT contents FROM UserOP WHERE Code=2")).toString(), QString::fromUtf8(c.saved))
            << c.stored;
        EXPECT_EQ(ReadLeaseFeeYen(db).alarm, charged) << c.stored;
    }
    // Only one row present: the other box keeps its text.
    db.exec(QStringLiteral("DELETE FROM UserOP WHERE Code=3"));
    EXPECT_EQ(LoadLeaseFees(db, {QString(), QStringLiteral("typed")}).acu, QStringLiteral("typed"));
}

TEST(LeaseFees, AFeeBeyondTheRangeIsRefusedAndNothingWritten)
{
    TempDatabase tmp;
    Database& db = tmp.db();
    test::FakeDialogs dialogs;
    test::ScopedDialogProvider use(dialogs);
    ASSERT_TRUE(SaveLeaseFees(db, {QStringLiteral("300"), QStringLiteral("500")}));
    int refused = -1;
    EXPECT_FALSE(SaveLeaseFees(db, {QStringLiteral("400"), QStringLiteral("12345678901234567890")}, &refused));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("ACUリース料は金額で入れて下さい。")});
    // Neither fee changed: the alarm fee typed beside it is not written either.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(contents, ' ') FROM UserOP WHERE Code IN (2, 3)")).toString(),
              QStringLiteral("300 500"));
}
