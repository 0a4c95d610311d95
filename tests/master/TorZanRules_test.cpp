// The opening balances: listing by area and by customer through the work
// table, and saving the amounts as hand-set balances of a real month.
#include "master/TorZanRules.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::FakeDialogs;
using kavro::test::ScopedDialogProvider;

namespace {

class OpeningBalances : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().exec(QStringLiteral("INSERT INTO Deal (Code,Rte,Namae) VALUES (1,1,'一'),(2,2,'二'),(3,1,NULL),(0,1,'なし')"));
        // Customer 1 has a row of April 2024; customer 2 only of another month.
        db().exec(QStringLiteral("INSERT INTO TtoD (Deal,Nendo,Getudo,ZenkaiGaku,GGaku,SyokiFlg) VALUES "
                                 "(1,2024,4,123450000,70000,0),(2,2024,3,990000,0,0)"));
    }
    Database& db() { return tmp.db(); }
    QStringList show(const char* y, const char* m, const char* area, const char* customer)
    {
        const auto rows = rules.ShowList(QString::fromUtf8(y), QString::fromUtf8(m), QString::fromUtf8(area), QString::fromUtf8(customer));
        if (!rows) return {QStringLiteral("none")};
        listed = *rows;
        QStringList out;
        for (const ZanRow& r : *rows) out << QStringLiteral("%1|%2|%3|%4").arg(r.code).arg(r.name, r.month, r.amount);
        return out;
    }
    // Deal, ZenkaiGaku, SyokiFlg, GGaku (Null shown as "null") of a month.
    QStringList month(int y, int m)
    {
        Statement st = db().prepare(QStringLiteral("SELECT Deal, ZenkaiGaku, SyokiFlg, GGaku FROM TtoD WHERE Nendo=? AND Getudo=? ORDER BY Deal"));
        st.bind(1, y);
        st.bind(2, m);
        QStringList out;
        while (st.step())
            out << QStringLiteral("%1|%2|%3|%4").arg(st.value(0).toInt()).arg(st.value(1).toCurrency().toString())
                       .arg(st.value(2).toInt()).arg(st.value(3).isNull() ? QStringLiteral("null") : st.value(3).toCurrency().toString());
        return out;
    }

    kavro::test::TempDatabase tmp;
    FakeDialogs dialogs;
    ScopedDialogProvider use{dialogs};
    TorZanRules rules{tmp.db()};
    std::vector<ZanRow> listed;
};

}  // namespace

TEST_F(OpeningBalances, ListsByAreaAndCustomerWithTheMonthsBalance)
{
    const struct { const char* area; const char* customer; QStringList rows; } cases[] = {
        {"", "", {"1|一|2024/4|12,345", "2|二|2024/4|0", "3||2024/4|0"}},
        {"1", "", {"1|一|2024/4|12,345", "3||2024/4|0"}},
        {"", "2", {"2|二|2024/4|0"}},
        {"1", "2", {}},  // the customer is not in that area
        {"9", "", {}},   // no such area
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show("2024", "4", c.area, c.customer), c.rows) << c.area << "|" << c.customer;
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TempZan")).toInt(), c.rows.size());
    }
    EXPECT_EQ(show("2024", "3", "", "2"), QStringList{QStringLiteral("2|二|2024/3|99")});
    for (const char* m : {"0", "13", ""}) EXPECT_EQ(show("2024", m, "", ""), QStringList{QStringLiteral("none")}) << m;
    EXPECT_EQ(show("0", "4", "", ""), QStringList{QStringLiteral("none")});
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(OpeningBalances, SaveWritesHandSetBalancesForAnAreaAndForOneCustomer)
{
    show("2024", "4", "1", "");
    listed[0].amount = QStringLiteral("1,500");
    listed[1].amount = QStringLiteral("-2,000");
    ASSERT_TRUE(rules.SaveZan(QStringLiteral("2024"), QStringLiteral("4"), listed));
    // Customer 1's row is edited (other columns kept), customer 3's added
    // with the five columns only.
    EXPECT_EQ(month(2024, 4), (QStringList{QStringLiteral("1|1500|1|7"), QStringLiteral("3|-2000|1|0")}));
    EXPECT_EQ(show("2024", "4", "1", ""), (QStringList{QStringLiteral("1|一|2024/4|1,500"), QStringLiteral("3||2024/4|-2,000")}));

    // One customer, untouched amount, into the month typed at saving time.
    show("2024", "3", "", "2");
    ASSERT_TRUE(rules.SaveZan(QStringLiteral("2024"), QStringLiteral("5"), listed));
    EXPECT_EQ(month(2024, 5), QStringList{QStringLiteral("2|99|1|0")});
    EXPECT_EQ(month(2024, 3), QStringList{QStringLiteral("2|99|0|0")});  // the listed month is not touched
    listed[0].amount = QStringLiteral("12.5");
    ASSERT_TRUE(rules.SaveZan(QStringLiteral("2024"), QStringLiteral("5"), listed));
    EXPECT_EQ(month(2024, 5), QStringList{QStringLiteral("2|12.5|1|0")});
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(OpeningBalances, NoMonthOrABadAmountWritesNothing)
{
    show("2024", "4", "", "");
    const int before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TtoD")).toInt();
    const struct { const char* y; const char* m; } months[] = {{"0", "4"}, {"", "4"}, {"2024", "0"}, {"2024", "13"}, {"-1", "4"}, {"2024", "4.5"}};
    for (const auto& c : months) {
        dialogs.clear();
        EXPECT_FALSE(rules.SaveZan(QString::fromUtf8(c.y), QString::fromUtf8(c.m), listed));
        EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("初期残設定年月を正しく入れて下さい。")}) << c.y << "/" << c.m;
    }
    // One bad amount on the last row: not even the rows before it are written.
    listed[0].amount = QStringLiteral("777");
    for (const char* bad : {"1.2.3", "12345678901234567890", "abc"}) {
        listed[2].amount = QString::fromUtf8(bad);
        dialogs.clear();
        EXPECT_FALSE(rules.SaveZan(QStringLiteral("2024"), QStringLiteral("4"), listed)) << bad;
        EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("繰越金額が正しくありません。（コード 3）")}) << bad;
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TtoD")).toInt(), before) << bad;
        EXPECT_EQ(month(2024, 4), QStringList{QStringLiteral("1|12345|0|7")}) << bad;
    }
}
