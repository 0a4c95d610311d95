/*
 * Creates a database in a temporary directory, then opens it the way the program does and reads
 * back its tables and settings. The settings file that CreateNewDatabase leaves in the directory
 * holds the key, so OpenDb needs only the path. OpenDb fills the shared MainDb, so each test has
 * to open before it uses MainDb and call CloseDb before it opens again or ends.
 */
#include "shell/NewDatabase.h"

#include "app/Startup.h"
#include "platform/InstallSettings.h"
#include "shell/LoginPassword.h"
#include "shell/SettingsRows.h"
#include "shell/dbAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kavro;

TEST(NewDatabase, MakesAPrivateKeyEveryTableAndTheSettingsRows)
{
    QTemporaryDir dir;
    // Blanks at the ends are dropped, as the password change drops them.
    ASSERT_TRUE(CreateNewDatabase(dir.path(), QStringLiteral(" Start 1 ")).ok);
    const QString conf = QDir(dir.path()).filePath(InstallSettings::fileName());
    // Masking leaves just the group and other bits, and all of them must be clear; the owner's own
    // rights are not compared.
    EXPECT_EQ(QFile::permissions(conf) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    InstallSettings s;
    ASSERT_TRUE(s.load(dir.path()));
    EXPECT_TRUE(s.databasePassword().startsWith(QStringLiteral("x'")));

    // The result of OpenDb counts as true on failure, so false means that the database is open.
    ASSERT_FALSE(OpenDb(dir.path()));
    Database& db = MainDb();
    for (const char* t : {"Deal", "Rte", "Hin", "GasKeisan", "Dgd", "Dud", "Dny", "TtoD", "Bnk", "zSysFunc", "UserOP",
                          "Syukei", "FDLog", "NyukinKubun", "Zip7", "TempD", "TempZan", "Tnk", "Dbn", "Kko", "DyJkn",
                          "Col", "Shk", "DebitShare", "DebitFile"})
        EXPECT_TRUE(db.hasTable(QString::fromLatin1(t))) << t;
    const StartupSettings st = ReadStartupSettings(db);
    EXPECT_FALSE(st.previewMode);
    EXPECT_EQ(st.seikyuLayout, 0);
    EXPECT_EQ(st.dateMode, 2);
    EXPECT_TRUE(CheckLoginPassword(st.loginPassword, QStringLiteral("Start 1")));
    EXPECT_EQ(ReadSettingRow(db, SettingsTable::zSysFunc, 1), QStringLiteral("31"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Namae FROM NyukinKubun WHERE Code=2")).toString(), QStringLiteral("口座振替"));
    CloseDb();

    // A second run never touches the database that is there.
    EXPECT_FALSE(CreateNewDatabase(dir.path(), QString()).ok);
    // The second run was given an empty password. That "Start 1" still logs in shows the stored
    // password was not replaced.
    ASSERT_FALSE(OpenDb(dir.path()));
    EXPECT_TRUE(CheckLoginPassword(ReadStartupSettings(MainDb()).loginPassword, QStringLiteral("Start 1")));
    CloseDb();
}

TEST(NewDatabase, WithoutAPasswordAnEmptyAnswerLogsIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(CreateNewDatabase(dir.path(), QString()).ok);
    ASSERT_FALSE(OpenDb(dir.path()));
    EXPECT_TRUE(CheckLoginPassword(ReadStartupSettings(MainDb()).loginPassword, QString()));
    CloseDb();
}
