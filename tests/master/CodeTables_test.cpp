// The code-table screen's rules on each of the five tables.
#include "master/CodeTableRules.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::FakeDialogs;
using kavro::test::ScopedDialogProvider;
using kavro::test::TempDatabase;

namespace {

class CodeTableScreen : public ::testing::TestWithParam<const char*> {
protected:
    QString table() const { return QString::fromUtf8(GetParam()); }
    QStringList row(int code)
    {
        Statement st = tmp.db().prepare(QStringLiteral("SELECT Kana,Namae,Ryaku FROM %1 WHERE Code=?").arg(table()));
        st.bind(1, code);
        if (!st.step()) return {};
        return {st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
    }
    int count() { return tmp.db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table())).toInt(); }
    // Rows of the other four tables: a screen must never write them.
    int others()
    {
        int n = 0;
        for (const CodeTableDef& d : CodeTables())
            if (d.table != table()) n += tmp.db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d.table)).toInt();
        return n;
    }

    TempDatabase tmp;
    FakeDialogs dialogs;
    ScopedDialogProvider use{dialogs};
    CodeTableRules rules{tmp.db()};
};

}  // namespace

TEST_P(CodeTableScreen, AddEditLoadAndDelete)
{
    ASSERT_TRUE(rules.use(table()));
    rules.ClrScreen();
    EXPECT_EQ(rules.box, (QStringList{QStringLiteral("1"), {}, {}, {}}));  // an empty table proposes 1
    EXPECT_EQ(rules.focusBox, -1);                                       // the clear leaves the focus alone

    // Add: the short name left empty is stored as one blank.
    rules.box = {QStringLiteral("1"), QStringLiteral("ｱｶ"), QStringLiteral("赤系統"), QString()};
    rules.Save();
    EXPECT_EQ(row(1), (QStringList{QStringLiteral("ｱｶ"), QStringLiteral("赤系統"), QStringLiteral(" ")}));
    EXPECT_EQ(rules.box, (QStringList{QStringLiteral("2"), {}, {}, {}}));  // cleared with the next code
    EXPECT_EQ(rules.focusBox, 0);                                        // saving ends in the code box
    rules.box = {QStringLiteral("7"), QStringLiteral("ｱｵ"), QStringLiteral("青"), QStringLiteral("ｱｵ")};
    rules.Save();

    // Load as typed; the blank short name reads back empty.
    rules.box = {QStringLiteral("001"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    ASSERT_TRUE(rules.DispRec());
    EXPECT_EQ(rules.box, (QStringList{QStringLiteral("001"), QStringLiteral("ｱｶ"), QStringLiteral("赤系統"), QString()}));

    // Edit keeps the code and the row count.
    rules.box[3] = QStringLiteral("赤");
    rules.Save();
    EXPECT_EQ(row(1), (QStringList{QStringLiteral("ｱｶ"), QStringLiteral("赤系統"), QStringLiteral("赤")}));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(rules.box[0], QStringLiteral("8"));

    // An unknown code starts a new row under it.
    rules.box = {QStringLiteral("5"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    rules.DispRec();
    EXPECT_EQ(rules.box, (QStringList{QStringLiteral("5"), {}, {}, {}}));

    // Delete asks; "いいえ" keeps the row, "はい" removes it and clears.
    rules.box = {QStringLiteral("7"), {}, {}, {}};
    dialogs.answer(false);
    rules.Delete();
    EXPECT_EQ(count(), 2);
    dialogs.answer(true);
    rules.Delete();
    EXPECT_TRUE(row(7).isEmpty());
    EXPECT_EQ(rules.box[0], QStringLiteral("2"));
    EXPECT_EQ(rules.focusBox, -1);
    EXPECT_EQ(dialogs.questions(), (QStringList(2, QStringLiteral("このコードを削除します。"))));
    EXPECT_TRUE(dialogs.alerts().isEmpty());
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(others(), 0);
}

TEST_P(CodeTableScreen, CodesOfZeroOrBelowAreRefusedAndTheScreenCleared)
{
    ASSERT_TRUE(rules.use(table()));
    for (const char* code : {"0", "-3", "", "abc"}) {
        dialogs.clear();
        rules.box = {QString::fromUtf8(code), QStringLiteral("ｶﾅ"), QStringLiteral("名"), QStringLiteral("略")};
        EXPECT_FALSE(rules.SaveRec()) << code;
        EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("コードが記述されていません。")}) << code;
        EXPECT_EQ(rules.focusBox, 0);
        rules.Save();
        EXPECT_EQ(rules.box, (QStringList{QStringLiteral("1"), {}, {}, {}})) << code;
    }
    EXPECT_EQ(count(), 0);
    // A code that is no whole number keeps what was typed, as on every master.
    dialogs.clear();
    rules.box = {QStringLiteral("1.5"), QStringLiteral("ｶﾅ"), {}, {}};
    rules.Save();
    EXPECT_EQ(dialogs.alerts(), QStringList{MasterRules::BadCodeMessage()});
    EXPECT_EQ(rules.box[1], QStringLiteral("ｶﾅ"));
    EXPECT_EQ(count(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachTable, CodeTableScreen, ::testing::Values("Dbn", "Kko", "DyJkn", "Col", "Shk"));

TEST(CodeTableList, TitlesAndNamesOutsideTheList)
{
    TempDatabase tmp;
    CodeTableRules rules(tmp.db());
    const struct { const char* name; const char* title; } cases[] = {
        {"Dbn", "取引先分類"}, {"Kko", "加工方法"}, {"DyJkn", "染色条件"}, {"Col", "色"}, {"Shk", "出荷形態"},
        {"dyjkn", "染色条件"},  // the database takes table names in any case
        {"Rte", ""}, {"Dbn WHERE 1=1; DROP TABLE Deal", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        const bool known = *c.title != 0;
        EXPECT_EQ(rules.use(QString::fromUtf8(c.name)), known) << c.name;
        EXPECT_EQ(rules.valid(), known);
        EXPECT_EQ(rules.title(), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(rules.table(), known ? FindCodeTable(QString::fromUtf8(c.name))->table : QString());
    }
    EXPECT_EQ(rules.use(QStringLiteral("dyjkn")) ? rules.table() : QString(), QStringLiteral("DyJkn"));
}
