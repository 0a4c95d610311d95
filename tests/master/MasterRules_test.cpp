#include "master/HinRules.h"
#include "master/RteRules.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::FakeDialogs;
using kavro::test::ScopedDialogProvider;
using kavro::test::TempDatabase;

namespace {

class AreaMaster : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int code : {2, 5, 9})
            tmp.db().exec(QStringLiteral("INSERT INTO Rte (Code,Kana,Namae,Kensin) VALUES (?,?,?,?)"),
                          {code, QStringLiteral("ﾁｸ%1").arg(code), QStringLiteral("地区%1").arg(code), code == 5 ? Value() : Value(code * 2)});
    }
    QStringList row(int code)
    {
        Statement st = tmp.db().prepare(QStringLiteral("SELECT Kana,Namae,Kensin FROM Rte WHERE Code=?"));
        st.bind(1, code);
        if (!st.step()) return {};
        return {st.value(0).toString(), st.value(1).toString(), st.value(2).isNull() ? QStringLiteral("null") : st.value(2).toString()};
    }
    int count() { return tmp.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Rte")).toInt(); }

    TempDatabase tmp;
    FakeDialogs dialogs;
    ScopedDialogProvider use{dialogs};
    RteRules rules{tmp.db()};
};

}  // namespace

TEST_F(AreaMaster, EnterLoadsTheCodeAsTypedAndAnUnknownCodeStartsANewArea)
{
    rules.box = {QStringLiteral("009"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    ASSERT_TRUE(rules.DispRec());
    EXPECT_EQ(rules.box, (QStringList{QStringLiteral("009"), QStringLiteral("ﾁｸ9"), QStringLiteral("地区9"), QStringLiteral("18")}));
    // A Null reading day shows as an empty box.
    rules.box[0] = QStringLiteral("5");
    rules.DispRec();
    EXPECT_EQ(rules.box[3], QString());
    rules.box = {QStringLiteral("7"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    rules.DispRec();
    EXPECT_EQ(rules.box, (QStringList{QStringLiteral("7"), {}, {}, {}}));
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(AreaMaster, ArrowsStepByCodeAndClearAtBothEnds)
{
    const struct { const char* from; bool next; const char* to; const char* name; } cases[] = {
        {"5", true, "9", "地区9"}, {"5", false, "2", "地区2"}, {"", true, "2", "地区2"},
        {"9", true, "10", ""},      // past the highest: cleared, max+1 proposed
        {"2", false, "10", ""},     // below the lowest: the same, no wrap-around
        {"", false, "10", ""},      // only codes below 0 would be found
    };
    for (const auto& c : cases) {
        rules.box = {QString::fromUtf8(c.from), QStringLiteral("typed"), {}, {}};
        c.next ? rules.cmdRight_Click() : rules.cmdLeft_Click();
        EXPECT_EQ(rules.box[0], QString::fromUtf8(c.to)) << c.from << c.next;
        EXPECT_EQ(rules.box[2], QString::fromUtf8(c.name)) << c.from << c.next;
    }
    EXPECT_EQ(count(), 3);
}

TEST_F(AreaMaster, ClearProposesTheNextCodeAndOneOnAnEmptyTable)
{
    rules.box = {QStringLiteral("2"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("3")};
    rules.ClrScreen();
    EXPECT_EQ(rules.box, (QStringList{QStringLiteral("10"), {}, {}, {}}));
    EXPECT_EQ(rules.focusBox, 0);
    tmp.db().exec(QStringLiteral("DELETE FROM Rte"));
    rules.ClrScreen();
    EXPECT_EQ(rules.box[0], QStringLiteral("1"));
    rules.cmdRight_Click();
    EXPECT_EQ(rules.box[0], QStringLiteral("1"));
}

TEST_F(AreaMaster, AProposalThatDoesNotFitTheCodeBoxIsNotMade)
{
    rules.setCodeBytes(5);  // the area screen's code box
    struct Case { int highest; const char* proposed; };
    for (const Case& c : {Case{99998, "99999"}, Case{99999, ""}, Case{2147483647, ""}}) {
        tmp.db().exec(QStringLiteral("INSERT OR REPLACE INTO Rte (Code, Namae) VALUES (?, 'x')"), {c.highest});
        rules.box = {QStringLiteral("2"), QStringLiteral("a"), {}, {}};
        rules.ClrScreen();
        EXPECT_EQ(rules.box, (QStringList{QString::fromUtf8(c.proposed), {}, {}, {}})) << c.highest;
        EXPECT_EQ(rules.focusBox, 0);
        // Stepping past the highest code clears the same way.
        rules.box[0] = QString::number(c.highest);
        rules.cmdRight_Click();
        EXPECT_EQ(rules.box[0], QString::fromUtf8(c.proposed)) << c.highest;
    }
}

TEST_F(AreaMaster, DeleteAsksFirstAndHonoursTheAnswer)
{
    rules.box = {QStringLiteral("5"), {}, {}, {}};
    dialogs.answer(false);
    rules.Delete();
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(rules.box[0], QStringLiteral("5"));
    dialogs.answer(true);
    rules.Delete();
    EXPECT_TRUE(row(5).isEmpty());
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(rules.box[0], QStringLiteral("10"));
    EXPECT_EQ(dialogs.questions(), QStringList(2, QStringLiteral("このルートを削除します。")));
    EXPECT_EQ(dialogs.calls[0].opt1, QStringLiteral("はい"));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(AreaMaster, SaveAddsOrEditsAndClears)
{
    rules.box = {QStringLiteral("12"), {}, QStringLiteral("新地区"), {}};
    rules.Save();
    EXPECT_EQ(row(12), (QStringList{QStringLiteral(" "), QStringLiteral("新地区"), QStringLiteral("0")}));
    EXPECT_EQ(rules.box, (QStringList{QStringLiteral("13"), {}, {}, {}}));
    rules.box = {QStringLiteral("0002"), QStringLiteral("ﾐﾅﾐ"), QStringLiteral("南"), QStringLiteral("25")};
    rules.Save();
    EXPECT_EQ(row(2), (QStringList{QStringLiteral("ﾐﾅﾐ"), QStringLiteral("南"), QStringLiteral("25")}));
    EXPECT_EQ(count(), 4);
    // A negative code passes (only 0 is refused).
    rules.box = {QStringLiteral("-3"), {}, QStringLiteral("負"), {}};
    rules.Save();
    EXPECT_FALSE(row(-3).isEmpty());
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(AreaMaster, SaveWithCodeZeroIsRefusedAndClears)
{
    for (const char* code : {"0", "", "abc"}) {
        rules.box = {QString::fromUtf8(code), QStringLiteral("ｶ"), QStringLiteral("名"), QStringLiteral("3")};
        rules.Save();
        EXPECT_EQ(rules.box, (QStringList{QStringLiteral("10"), {}, {}, {}})) << code;
    }
    EXPECT_EQ(dialogs.alerts(), QStringList(3, QStringLiteral("コード番号は不正です。")));
    EXPECT_EQ(count(), 3);
}

// A code box holding "12-3" or "1.2.3" once reached the record that a part of
// it named. Now every operation refuses it with a message and changes nothing.
TEST_F(AreaMaster, ACodeThatIsNotOneWholeNumberChangesNothing)
{
    tmp.db().exec(QStringLiteral("INSERT INTO Rte (Code,Namae) VALUES (12,'十二'),(123,'百二十三'),(1,'一')"));
    for (const char* code : {"12-3", "1.2.3", "1.5", "2147483648", "--5"}) {
        const QStringList typed{QString::fromUtf8(code), QStringLiteral("ｶﾅ"), QStringLiteral("名前"), QStringLiteral("4")};
        for (int op = 0; op < 5; ++op) {
            dialogs.clear();
            dialogs.answer(true);  // were a delete to ask, it would be yes
            rules.box = typed;
            switch (op) {
            case 0: EXPECT_FALSE(rules.DispRec()); break;
            case 1: rules.Save(); break;
            case 2: rules.Delete(); break;
            case 3: rules.cmdLeft_Click(); break;
            case 4: rules.cmdRight_Click(); break;
            }
            EXPECT_EQ(dialogs.alerts(), QStringList{MasterRules::BadCodeMessage()}) << code << " op " << op;
            EXPECT_TRUE(dialogs.questions().isEmpty()) << code << " op " << op;
            EXPECT_EQ(rules.box, typed) << code << " op " << op;
            EXPECT_EQ(rules.focusBox, 0);
        }
    }
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(row(12)[1], QStringLiteral("十二"));
    EXPECT_EQ(row(123)[1], QStringLiteral("百二十三"));
    EXPECT_EQ(row(1)[1], QStringLiteral("一"));
}

TEST(ProductMaster, NameIsRequiredAfterTheCode)
{
    TempDatabase tmp;
    FakeDialogs dialogs;
    ScopedDialogProvider use(dialogs);
    HinRules rules(tmp.db());
    rules.box = {QStringLiteral("0"), {}, {}, {}};
    rules.Save();
    rules.box = {QStringLiteral("3"), QStringLiteral("ｶﾅ"), QStringLiteral("  "), QStringLiteral("100")};
    rules.Save();
    EXPECT_EQ(dialogs.alerts(), (QStringList{QStringLiteral("コード番号は不正です。"), QStringLiteral("商品名を入れて下さい。")}));
    EXPECT_EQ(tmp.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Hin")).toInt(), 0);
    EXPECT_EQ(rules.box[0], QStringLiteral("1"));
    EXPECT_EQ(dialogs.questions(), QStringList());
    dialogs.answer(true);
    rules.box[0] = QStringLiteral("1");
    rules.Delete();
    EXPECT_EQ(dialogs.questions(), QStringList{QStringLiteral("この商品を削除します。")});
}

TEST(ProductMaster, APriceThatIsNoAmountIsRefusedAndTheScreenKept)
{
    TempDatabase tmp;
    FakeDialogs dialogs;
    ScopedDialogProvider use(dialogs);
    HinRules rules(tmp.db());
    for (const char* price : {"12345678901234567890", "abc", "1.2.3"}) {
        dialogs.clear();
        rules.box = {QStringLiteral("7"), QStringLiteral("ｼｮｳﾋﾝ"), QStringLiteral("商品"), QString::fromUtf8(price)};
        rules.Save();
        EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("単価は金額で入れて下さい。")}) << price;
        EXPECT_EQ(rules.focusBox, 3) << price;
        EXPECT_EQ(rules.box[3], QString::fromUtf8(price));
        EXPECT_EQ(tmp.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Hin")).toInt(), 0) << price;
    }
}

// A price with a fraction was shown rounded, so loading and saving again
// changed it. Every price now survives a load and a save unchanged.
TEST(ProductMaster, LoadingAndSavingAgainKeepsThePrice)
{
    TempDatabase tmp;
    FakeDialogs dialogs;
    ScopedDialogProvider use(dialogs);
    HinRules rules(tmp.db());
    const struct { const char* typed; std::int64_t raw; const char* shown; } cases[] = {
        {"1250.5", 12505000, "1,250.5"}, {"1,250", 12500000, "1,250"}, {"0.0125", 125, "0.0125"},
        {"", 0, ""}, {"-1234567.25", -12345672500, "-1,234,567.25"}, {"980", 9800000, "980"},
    };
    for (const auto& c : cases) {
        rules.box = {QStringLiteral("7"), QStringLiteral("ｼｮｳﾋﾝ"), QStringLiteral("商品"), QString::fromUtf8(c.typed)};
        rules.Save();
        const auto raw = [&] { return tmp.db().scalar(QStringLiteral("SELECT Tanka FROM Hin WHERE Code=7")).toInt64(); };
        EXPECT_EQ(raw(), c.raw) << c.typed;
        rules.box[0] = QStringLiteral("7");
        rules.DispRec();
        EXPECT_EQ(rules.box[3], QString::fromUtf8(c.shown)) << c.typed;
        rules.Save();
        EXPECT_EQ(raw(), c.raw) << "saved again: " << c.typed;
    }
    EXPECT_TRUE(dialogs.calls.empty());
}
