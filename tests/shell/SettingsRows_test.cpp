/*
 * Tests the password change and the checks of the settings-row editor without a user: FakeDialogs
 * supplies the answers and records what was asked. Answers are queued before the call, in the
 * order the dialogs appear, first the typed text and then yes or no. The results are then read
 * back from the settings table of a temporary database.
 */
#include "shell/SettingsRows.h"

#include "app/Startup.h"
#include "shell/LoginPassword.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using kavro::test::FakeDialogs;
using kavro::test::ScopedDialogProvider;
using kavro::test::TempDatabase;

namespace {

// The order of the members matters: the provider refers to the dialogs, so it must be built after
// them and destroyed before them.
struct PasswordFixture : ::testing::Test {
    TempDatabase t;
    FakeDialogs dialogs;
    ScopedDialogProvider use{dialogs};

    void SetUp() override
    {
        WriteSettingRow(t.db(), SettingsTable::zSysFunc, LoginPasswordRow, HashLoginPassword(QStringLiteral("old")));
    }
    // Reads the stored password again on each call, so the answer reflects what the last
    // ChangePassword left in the database.
    bool loginWith(const QString& answer)
    {
        return CheckLoginPassword(ReadStartupSettings(t.db()).loginPassword, answer);
    }
};

}  // namespace

TEST_F(PasswordFixture, AnEmptyAnswerChangesAndAsksNothing)
{
    dialogs.answer("");
    ChangePassword(t.db());
    EXPECT_TRUE(dialogs.questions().isEmpty());
    EXPECT_TRUE(loginWith(QStringLiteral("old")));
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_EQ(dialogs.prompts().front(), QStringLiteral("パスワードを入力します。"));
    // The prompt must be opened as a password prompt, so that the typed text is hidden.
    EXPECT_TRUE(dialogs.calls.front().password);
}

TEST_F(PasswordFixture, NoKeepsTheOldPasswordAndYesNeedsTheNewOneAtTheNextLogin)
{
    dialogs.answer("secret");
    dialogs.answer(false);
    ChangePassword(t.db());
    // The confirmation shows asterisks in place of the typed "secret".
    EXPECT_EQ(dialogs.questions(), QStringList{QStringLiteral("******で更新します。")});
    EXPECT_TRUE(loginWith(QStringLiteral("old")));

    dialogs.answer(" Secret ");
    dialogs.answer(true);
    ChangePassword(t.db());
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_FALSE(loginWith(QStringLiteral("old")));
    // The stored password counts trimmed; the typed answer is compared as typed.
    EXPECT_TRUE(loginWith(QStringLiteral("Secret")));
    EXPECT_FALSE(loginWith(QStringLiteral(" Secret ")));
    EXPECT_FALSE(loginWith(QStringLiteral("secret")));
    // The row holds a hash, so the typed password must not appear in it.
    EXPECT_FALSE(ReadSettingRow(t.db(), SettingsTable::zSysFunc, LoginPasswordRow)->contains(QStringLiteral("Secret")));
}

// Uses no fixture, because its SetUp would write the row that has to be absent here.
TEST(ChangePassword, AddsTheRowWhenTheDatabaseLacksIt)
{
    TempDatabase t;
    FakeDialogs dialogs;
    ScopedDialogProvider use(dialogs);
    dialogs.answer("new");
    dialogs.answer(true);
    ChangePassword(t.db());
    ASSERT_TRUE(ReadSettingRow(t.db(), SettingsTable::zSysFunc, LoginPasswordRow));
    EXPECT_TRUE(CheckLoginPassword(*ReadSettingRow(t.db(), SettingsTable::zSysFunc, LoginPasswordRow), QStringLiteral("new")));
}

TEST(SettingsRowEditor, RefusesCodesThatAreNotAWholeNumberInRange)
{
    TempDatabase t;
    FakeDialogs dialogs;
    ScopedDialogProvider use(dialogs);
    WriteSettingRow(t.db(), SettingsTable::zSysFunc, 12, QStringLiteral("twelve"));
    // Row 12 exists, so reading "12-3" only up to the dash would hit a real row and overwrite
    // "twelve". "99999999999" is a whole number but out of range.
    for (const char* code : {"12-3", "1.2.3", "99999999999", "1.5"}) {
        // Clearing the record for each code makes the count of two exact: one alert from loading
        // and one from saving.
        dialogs.calls.clear();
        EXPECT_TRUE(LoadEditorRow(t.db(), QString::fromLatin1(code)).refused) << code;
        EXPECT_FALSE(SaveEditorRow(t.db(), QString::fromLatin1(code), QStringLiteral("x"), false)) << code;
        EXPECT_EQ(dialogs.alerts().size(), 2) << code;
    }
    EXPECT_EQ(ReadSettingRow(t.db(), SettingsTable::zSysFunc, 12), QStringLiteral("twelve"));
    // Still one row, so no refused code has added another.
    EXPECT_EQ(t.db().scalar(QStringLiteral("SELECT count(*) FROM zSysFunc")).toInt64(), 1);
    // A code without digits addresses row 0, as it always did.
    EXPECT_TRUE(SaveEditorRow(t.db(), QString(), QStringLiteral("zero"), false));
    EXPECT_EQ(ReadSettingRow(t.db(), SettingsTable::zSysFunc, 0), QStringLiteral("zero"));
}
