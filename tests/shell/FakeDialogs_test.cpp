/*
 * Checks the scripted dialogs that other tests use in place of real windows. Answers are queued
 * first, the ordinary dialog functions are then called, and the fake records each call while
 * taking answers from the front of the queue. The fake is in use only as long as its guard object
 * lives.
 */
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

using kavro::test::DialogCall;
using kavro::test::FakeDialogs;
using kavro::test::ScopedDialogProvider;

TEST(FakeDialogs, RecordsEveryCallAndAnswersInOrder)
{
    FakeDialogs fake;
    ScopedDialogProvider use(fake);
    // Three answers for four calls: Alert takes none, so the first goes to Confirm.
    fake.answer(false);
    fake.answer(" c:\\Backup ");
    fake.answer(true);

    kavro::Alert(QStringLiteral("コードを入力してください。"));
    EXPECT_FALSE(kavro::Confirm(QStringLiteral("この商品を削除します。"), QStringLiteral("はい"), QStringLiteral("いいえ")));
    EXPECT_EQ(kavro::Request(QStringLiteral("バックアップの場所。"), QStringLiteral("c:\\Backup")), QStringLiteral(" c:\\Backup "));
    EXPECT_TRUE(kavro::GyakuConfirm(QStringLiteral("削除しますか？"), QStringLiteral("いいえ"), QStringLiteral("削除")));

    ASSERT_EQ(fake.calls.size(), 4u);
    EXPECT_EQ(fake.calls[1].kind, DialogCall::Confirm);
    EXPECT_EQ(fake.calls[1].opt2, QStringLiteral("いいえ"));
    EXPECT_EQ(fake.calls[2].kind, DialogCall::Request);
    EXPECT_EQ(fake.calls[2].defaultAnswer, QStringLiteral("c:\\Backup"));
    EXPECT_FALSE(fake.calls[2].password);
    EXPECT_EQ(fake.calls[3].kind, DialogCall::GyakuConfirm);
    EXPECT_EQ(fake.alerts(), QStringList{QStringLiteral("コードを入力してください。")});
    EXPECT_EQ(fake.questions().size(), 2);
    EXPECT_EQ(fake.prompts(), QStringList{QStringLiteral("バックアップの場所。")});
    EXPECT_TRUE(fake.allAnswered());
}

// Without a fitting answer each dialog answers as its closed window does,
// and the call is reported.
TEST(FakeDialogs, UnscriptedCallsAnswerAsClosed)
{
    FakeDialogs fake;
    ScopedDialogProvider use(fake);
    fake.answer("text meant for a prompt");

    EXPECT_FALSE(kavro::Confirm("q", "a", "b"));
    EXPECT_TRUE(kavro::GyakuConfirm("q", "a", "b"));
    // The queue now holds the text, then true. The password prompt takes the text; the next prompt
    // finds true, which does not fit, and answers empty. That leaves three unanswered calls and
    // one pending answer.
    fake.answer(true);  // behind the text: the prompt below gets the text
    EXPECT_EQ(kavro::Request("p", "d", true), QStringLiteral("text meant for a prompt"));
    EXPECT_EQ(kavro::Request("p", "d"), QString());

    EXPECT_EQ(fake.unanswered.size(), 3u);
    EXPECT_EQ(fake.pendingAnswers(), 1u);
    EXPECT_TRUE(fake.calls[2].password);
    EXPECT_FALSE(fake.allAnswered());
}

TEST(FakeDialogs, GuardRestoresThePreviousProvider)
{
    // Compared by address at the end, since the guards must be undone in reverse order until the
    // original provider is back.
    kavro::DialogProvider* forms = &kavro::Dialogs();
    FakeDialogs outer, inner;
    {
        ScopedDialogProvider useOuter(outer);
        {
            ScopedDialogProvider useInner(inner);
            kavro::Alert("inner");
        }
        kavro::Alert("outer");
    }
    EXPECT_EQ(inner.alerts(), QStringList{"inner"});
    EXPECT_EQ(outer.alerts(), QStringList{"outer"});
    EXPECT_EQ(&kavro::Dialogs(), forms);
}
