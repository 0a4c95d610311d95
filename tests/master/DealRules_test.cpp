// The customer master's rules on a small fixture: loading and saving every
// column, the default closing day, the delete guards and the refusal of
// numbers beyond their columns.
#include "master/DealRules.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using B = kavro::DealRules;
using kavro::test::FakeDialogs;
using kavro::test::ScopedDialogProvider;
using kavro::test::TempDatabase;

namespace {

class CustomerMaster : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().exec(QStringLiteral("INSERT INTO Rte (Code,Namae) VALUES (3,'北町')"));
        db().exec(QStringLiteral(
            "INSERT INTO Deal (Code,Rte,Haisou,Kana,Namae,Ryaku,Yubin,Addr1,Addr2,TEL,Fax,Sime,SH,Map,Sisetu,Simekiri,"
            "TankaPtn,Bnk,Stn,Kind,Koza,DiscGaku,ACU,Keihou,NoSeikyu) VALUES "
            "(10,3,120,'ﾔﾏﾀﾞ','山田商店','山田',' ','本町1',' ','028-111','028-222',20,1,55,7,2,4,5,7,1,'0',150000000,1,0,1)"));
        db().exec(QStringLiteral("INSERT INTO Deal (Code,Namae) VALUES (20,'鈴木'),(30,'佐藤')"));
    }
    Database& db() { return tmp.db(); }
    void load(const char* code)
    {
        rules.box[B::Code] = QString::fromUtf8(code);
        ASSERT_TRUE(rules.DispRec());
    }
    int customers() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Deal")).toInt(); }

    TempDatabase tmp;
    FakeDialogs dialogs;
    ScopedDialogProvider use{dialogs};
    DealRules rules{tmp.db()};
};

}  // namespace

TEST_F(CustomerMaster, LoadShowsEveryColumnInItsBoxFormat)
{
    rules.box[B::ListFrom] = QStringLiteral("5");  // the list part is not touched by a load
    load("010");
    const std::pair<int, const char*> expected[] = {
        {B::Code, "010"}, {B::Rte, "3"}, {B::Haisou, "120"}, {B::Kana, "ﾔﾏﾀﾞ"}, {B::Namae, "山田商店"},
        {B::Ryaku, "山田"}, {B::Yubin, ""}, {B::Addr1, "本町1"}, {B::Addr2, ""}, {B::TEL, "028-111"},
        {B::Sime, "20"}, {B::SH, "1"}, {B::Map, "55"}, {B::Sisetu, "7"}, {B::Simekiri, "2"}, {B::TankaPtn, "4"},
        {B::Bnk, "0005"}, {B::Stn, "007"}, {B::Kind, "1"}, {B::Koza, ""}, {B::DiscGaku, "15000"}, {B::ListFrom, "5"},
    };
    for (const auto& [box, text] : expected) EXPECT_EQ(rules.box[box], QString::fromUtf8(text)) << box;
    EXPECT_EQ(rules.sRte, QStringLiteral("北町"));
    EXPECT_TRUE(rules.ACU);
    EXPECT_FALSE(rules.Keihou);
    EXPECT_TRUE(rules.NoSeikyu);

    // Nulls: empty number boxes, bank and kind empty, branch "000".
    load("20");
    EXPECT_EQ(rules.box[B::Sime], QString());
    EXPECT_EQ(rules.box[B::Rte], QStringLiteral("0"));
    EXPECT_EQ(rules.box[B::Bnk], QString());
    EXPECT_EQ(rules.box[B::Stn], QStringLiteral("000"));
    EXPECT_EQ(rules.box[B::Kind], QString());
    EXPECT_EQ(rules.box[B::DiscGaku], QStringLiteral("0"));
    EXPECT_EQ(rules.sRte, QStringLiteral(" "));  // no area 0

    db().exec(QStringLiteral("UPDATE Deal SET Stn=123, Bnk=9900 WHERE Code=20"));
    load("20");
    EXPECT_EQ(rules.box[B::Stn], QStringLiteral("123"));
    EXPECT_EQ(rules.box[B::Bnk], QStringLiteral("9900"));
}

TEST_F(CustomerMaster, SaveWritesEveryColumnAndLoadsBackTheSame)
{
    rules.ReadDefaultSime();
    rules.ClrScreen();
    EXPECT_EQ(rules.box[B::Code], QStringLiteral("31"));
    rules.box[B::Kana] = QStringLiteral("ｻｲﾄｳ");
    rules.box[B::Namae] = QStringLiteral("斉藤");
    rules.box[B::Rte] = QStringLiteral("3");
    rules.box[B::Haisou] = QStringLiteral("130");
    rules.box[B::Bnk] = QStringLiteral("9900");
    rules.box[B::Stn] = QStringLiteral("012");
    rules.box[B::Koza] = QStringLiteral("1234567");
    rules.box[B::DiscGaku] = QStringLiteral("3,000");
    rules.Keihou = true;
    rules.Save();
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(rules.box[B::Code], QStringLiteral("32"));  // cleared after the save
    EXPECT_FALSE(rules.Keihou);

    Statement st = db().prepare(QStringLiteral("SELECT Addr2, Sime, Bnk, Stn, Koza, DiscGaku, Keihou, ACU, Rte FROM Deal WHERE Code=31"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral(" "));  // empty text is one blank
    EXPECT_EQ(st.value(1).toInt(), 0);                       // empty number is 0
    EXPECT_EQ(st.value(2).toInt(), 9900);
    EXPECT_EQ(st.value(3).toInt(), 12);
    EXPECT_EQ(st.value(4).toString(), QStringLiteral("1234567"));
    EXPECT_EQ(st.value(5).toCurrency(), Currency::fromYen(3000));
    EXPECT_EQ(st.value(6).toInt(), 1);
    EXPECT_EQ(st.value(7).toInt(), 0);
    EXPECT_EQ(st.value(8).toInt(), 3);

    load("31");
    EXPECT_EQ(rules.box[B::Addr2], QString());
    EXPECT_EQ(rules.box[B::Stn], QStringLiteral("012"));
    EXPECT_EQ(rules.box[B::DiscGaku], QStringLiteral("3000"));

    // Editing keeps the code; code 0 is refused and the screen cleared.
    rules.box[B::Namae] = QStringLiteral("斉藤商店");
    rules.Save();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Namae FROM Deal WHERE Code=31")).toString(), QStringLiteral("斉藤商店"));
    EXPECT_EQ(customers(), 4);
    rules.box[B::Code] = QStringLiteral("0");
    rules.box[B::Namae] = QStringLiteral("typed");
    rules.Save();
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("コード番号は不正です。")});
    EXPECT_EQ(rules.box[B::Code], QStringLiteral("32"));
    EXPECT_EQ(rules.box[B::Namae], QString());
    EXPECT_EQ(customers(), 4);
}

TEST_F(CustomerMaster, NewCustomersTakeTheDefaultClosingDay)
{
    const struct { const char* row; const char* shown; } cases[] = {
        {nullptr, ""}, {"", ""}, {"0", ""}, {"31", "31"}, {" 25 ", "25"}, {"x", ""},
    };
    for (const auto& c : cases) {
        db().exec(QStringLiteral("DELETE FROM zSysFunc WHERE Code=1"));
        if (c.row) db().exec(QStringLiteral("INSERT INTO zSysFunc (Code, contents) VALUES (1, ?)"), {QString::fromUtf8(c.row)});
        rules.ReadDefaultSime();
        rules.ClrScreen();
        EXPECT_EQ(rules.box[B::Sime], QString::fromUtf8(c.shown)) << (c.row ? c.row : "no row");
        // A typed code without a customer is a new one: the default too.
        rules.box[B::Code] = QStringLiteral("77");
        rules.DispRec();
        EXPECT_EQ(rules.box[B::Code], QStringLiteral("77"));
        EXPECT_EQ(rules.box[B::Sime], QString::fromUtf8(c.shown));
    }
}

TEST_F(CustomerMaster, DeleteIsRefusedWhileAnythingStillNamesTheCustomer)
{
    // Sales first, then readings, receipts and (mended) monthly totals.
    const struct { const char* insert; const char* message; } refs[] = {
        {"INSERT INTO Dud (Dno,Eda,Deal) VALUES (1,1,10)", "売上データが有ります。"},
        {"INSERT INTO Dgd (Nendo,Getudo,Deal) VALUES (2024,4,10)", "検針データが有ります。"},
        {"INSERT INTO Dny (Dno,Eda,Deal) VALUES (1,1,10)", "入金データが有ります。"},
        {"INSERT INTO TtoD (Deal,Nendo,Getudo,ZenkaiGaku) VALUES (10,2024,4,5000)", "請求データが有ります。"},
    };
    for (const auto& r : refs) db().exec(QString::fromUtf8(r.insert));
    const char* tables[] = {"Dud", "Dgd", "Dny", "TtoD"};
    for (int i = 0; i < 4; ++i) {
        dialogs.clear();
        load("10");
        rules.box[B::Namae] = QStringLiteral("typed");
        dialogs.answer(true);
        rules.Delete();
        EXPECT_EQ(dialogs.questions(), QStringList{QStringLiteral("この取引先を削除します。")});
        EXPECT_EQ(dialogs.alerts(), QStringList{QString::fromUtf8(refs[i].message)});
        EXPECT_EQ(customers(), 3);
        EXPECT_EQ(rules.box[B::Namae], QStringLiteral("typed"));  // the screen stays
        db().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(tables[i])));
    }
    dialogs.clear();
    dialogs.answer(true);
    rules.Delete();
    EXPECT_TRUE(dialogs.alerts().isEmpty());
    EXPECT_EQ(customers(), 2);
    EXPECT_EQ(rules.box[B::Code], QStringLiteral("31"));

    // Another customer's rows do not count; "いいえ" keeps it; code 0 asks nothing.
    db().exec(QStringLiteral("INSERT INTO TtoD (Deal,Nendo,Getudo) VALUES (30,2024,4)"));
    dialogs.clear();
    rules.box[B::Code] = QStringLiteral("20");
    dialogs.answer(false);
    rules.Delete();
    EXPECT_EQ(customers(), 2);
    dialogs.answer(true);
    rules.Delete();
    EXPECT_EQ(customers(), 1);
    dialogs.clear();
    rules.box[B::Code] = QStringLiteral("0");
    rules.Delete();
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(CustomerMaster, NumbersBeyondTheirColumnAreRefusedAndTheScreenKept)
{
    const struct { int box; const char* typed; const char* message; } cases[] = {
        {B::Bnk, "40000", "銀行は -32768 から 32767 までの整数で入れて下さい。"},
        {B::Rte, "99999", "地区は -32768 から 32767 までの整数で入れて下さい。"},
        {B::Haisou, "3000000000", "順路は -2147483648 から 2147483647 までの整数で入れて下さい。"},
        {B::Sime, "1.5", "締日は -32768 から 32767 までの整数で入れて下さい。"},
        {B::Stn, "1-2", "支店は -32768 から 32767 までの整数で入れて下さい。"},
        {B::DiscGaku, "1.2.3", "毎月引落額は金額で入れて下さい。"},
        {B::DiscGaku, "9999999999999999", "毎月引落額は金額で入れて下さい。"},
        {B::DiscGaku, "12345678901234567890", "毎月引落額は金額で入れて下さい。"},
        {B::DiscGaku, "abc", "毎月引落額は金額で入れて下さい。"},  // would be stored as 0
    };
    for (const auto& c : cases) {
        dialogs.clear();
        load("20");
        rules.box[B::Namae] = QStringLiteral("changed");
        rules.box[c.box] = QString::fromUtf8(c.typed);
        rules.Save();
        EXPECT_EQ(dialogs.alerts(), QStringList{QString::fromUtf8(c.message)}) << c.typed;
        EXPECT_EQ(rules.focusBox, c.box);
        EXPECT_EQ(rules.box[c.box], QString::fromUtf8(c.typed));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Namae FROM Deal WHERE Code=20")).toString(), QStringLiteral("鈴木"));
    }
    // The ends of the ranges and "1,234" are numbers.
    dialogs.clear();
    load("20");
    rules.box[B::Bnk] = QStringLiteral("32767");
    rules.box[B::Haisou] = QStringLiteral("2,147,483,647");
    rules.box[B::Sime] = QStringLiteral("-32768");
    rules.Save();
    EXPECT_TRUE(dialogs.alerts().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Haisou FROM Deal WHERE Code=20")).toInt64(), 2147483647);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Bnk FROM Deal WHERE Code=20")).toInt(), 32767);
}

TEST_F(CustomerMaster, RouteOrderProposalAndNames)
{
    const struct { const char* typed; const char* after; } cases[] = {{"", "130"}, {"0", "130"}, {"55", "55"}};
    for (const auto& c : cases) {
        rules.box[B::Haisou] = QString::fromUtf8(c.typed);
        rules.ProposeHaisou();
        EXPECT_EQ(rules.box[B::Haisou], QString::fromUtf8(c.after));
    }
    db().exec(QStringLiteral("UPDATE Deal SET Haisou=NULL"));
    rules.box[B::Haisou].clear();
    rules.ProposeHaisou();
    EXPECT_EQ(rules.box[B::Haisou], QStringLiteral("10"));

    rules.box[B::ListFrom] = QStringLiteral("30");
    rules.box[B::ListTo] = QStringLiteral("99");
    rules.ShowListName(B::ListFrom);
    rules.ShowListName(B::ListTo);
    EXPECT_EQ(rules.sNamaeS, QStringLiteral("佐藤"));
    EXPECT_EQ(rules.sNamaeE, QStringLiteral(" "));
    rules.box[B::Rte] = QStringLiteral("3");
    rules.ShowAreaName();
    EXPECT_EQ(rules.sRte, QStringLiteral("北町"));
    rules.ClrScreen();
    EXPECT_EQ(rules.sNamaeS, QString());
    EXPECT_EQ(rules.box[B::ListTo], QString());
}
