#include "shell/Backup.h"

#include "platform/Clock.h"
#include "platform/DrivePath.h"
#include "platform/InstallSettings.h"
#include "shell/CheckedStamp.h"
#include "shell/dbAccess.h"
#include "support/DamagedFile.h"
#include "support/NoNewThreads.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace kavro;

namespace {

// Answers the prompts from a script and records what was shown.
class FakeDialogs : public DialogProvider {
public:
    QString requestAnswer;
    bool confirmAnswer = true;
    QStringList alerts, confirms, prompts, defaults;
    // Every alert and progress step in order ("alert", "progress <permille>", "end").
    QStringList events;
    // Runs at each step of the progress window, with its message.
    std::function<void(const QString&)> onProgress;

    void alert(const QString& msg) override
    {
        alerts << msg;
        events << QStringLiteral("alert");
    }
    void progress(const QString& msg, int permille) override
    {
        events << QStringLiteral("progress %1").arg(permille);
        if (onProgress) onProgress(msg);
    }
    void progressEnd() override { events << QStringLiteral("end"); }
    bool confirm(const QString& msg, const QString& opt1, const QString& opt2) override
    {
        confirms << msg + u'|' + opt1 + u'|' + opt2;
        return confirmAnswer;
    }
    bool gyakuConfirm(const QString&, const QString&, const QString&) override { return false; }
    QString request(const QString& prompt, const QString& def, bool) override
    {
        prompts << prompt;
        defaults << def;
        return requestAnswer;
    }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// A database folder and a drive C of its own.
class BackupTest : public ::testing::Test {
protected:
    kavro::test::TempDatabase t;
    QTemporaryDir drives;
    InstallSettings settings;
    FakeDialogs dialogs;

    void SetUp() override
    {
        SetDatabaseFitForBackup(true);  // as a start whose check passed
        settings.load(t.dir());          // the key
        QDir(drives.path()).mkpath(QStringLiteral("C"));
        QDir(drives.path()).mkpath(QStringLiteral("D"));
        settings.setValue(QStringLiteral("Drive.C"), drives.filePath(QStringLiteral("C")));
        settings.setValue(QStringLiteral("Drive.D"), drives.filePath(QStringLiteral("D")) + u'/');
    }
    ExitBackup exitOn(QDate day)
    {
        FixedToday today(day);
        return BackupOnExit(t.dir(), settings, [this] { t.db().close(); }, dialogs);
    }
    void TearDown() override { SetDatabaseFitForBackup(false); }
    QString dbFile() const { return t.path(); }
};

const QDate Tuesday(2011, 3, 22);

}  // namespace

TEST_F(BackupTest, ExitOnATuesdayCopiesToKavro3)
{
    bool closedFirst = false;
    const QString target = drives.filePath(QStringLiteral("C/Backup/Kavro3.MDB"));
    FixedToday today(Tuesday);
    const ExitBackup r = BackupOnExit(
        t.dir(), settings,
        [&] {
            closedFirst = !QFile::exists(target);
            t.db().close();
        },
        dialogs);
    EXPECT_EQ(r, ExitBackup::Copied);
    EXPECT_TRUE(closedFirst);
    EXPECT_FALSE(t.db().isOpen());
    EXPECT_EQ(readAll(target), readAll(dbFile()));
    ASSERT_EQ(dialogs.alerts.size(), 1);
    EXPECT_EQ(dialogs.alerts[0],
              "c:\\Backup\\\n（このパソコンの " + drives.filePath(QStringLiteral("C/Backup/")) + "）へバックアップコピーしました。");
    // The progress window from nothing to all, ended before the message.
    ASSERT_GE(dialogs.events.size(), 4);
    EXPECT_EQ(dialogs.events.first(), QStringLiteral("progress 0"));
    EXPECT_EQ(dialogs.events.mid(dialogs.events.size() - 3),
              (QStringList{QStringLiteral("progress 1000"), QStringLiteral("end"), QStringLiteral("alert")}));
    // The copy opens as the database it was taken from.
    Database copy;
    copy.open(target, kavro::test::TestKey());
    EXPECT_TRUE(copy.hasTable(QStringLiteral("Deal")));
}

TEST_F(BackupTest, TheSameWeekdayAWeekLaterReplacesTheCopy)
{
    ASSERT_EQ(exitOn(Tuesday), ExitBackup::Copied);
    t.db().open(dbFile(), kavro::test::TestKey());
    t.db().exec(QStringLiteral("INSERT INTO Hin (Code, Namae) VALUES (1, 'later')"));
    ASSERT_EQ(exitOn(Tuesday.addDays(7)), ExitBackup::Copied);
    const QDir folder(drives.filePath(QStringLiteral("C/Backup")));
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden),
              (QStringList{InstallSettings::fileName(), QStringLiteral("Kavro3.MDB")}));
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("Kavro3.MDB"))), readAll(dbFile()));
    EXPECT_EQ(dialogs.alerts.size(), 2);
    // Another weekday writes its own file.
    ASSERT_EQ(exitOn(QDate(2011, 3, 26)), ExitBackup::Copied);
    EXPECT_TRUE(folder.exists(QStringLiteral("Kavro7.MDB")));
}

TEST_F(BackupTest, AFolderEndingWithABackslashGetsNoSecond)
{
    ASSERT_TRUE(WriteBackupFolder(t.dir(), QStringLiteral("d:\\Bk\\")));
    ASSERT_EQ(exitOn(QDate(2011, 3, 20)), ExitBackup::Copied);
    EXPECT_EQ(dialogs.alerts.value(0),
              "d:\\Bk\\\n（このパソコンの " + drives.filePath(QStringLiteral("D/Bk/")) + "）へバックアップコピーしました。");
    EXPECT_TRUE(QFile::exists(drives.filePath(QStringLiteral("D/Bk/Kavro1.MDB"))));
}

TEST_F(BackupTest, APlainPathOfThisMachineIsUsedAsItIs)
{
    QTemporaryDir other;
    const QString folder = other.filePath(QStringLiteral("bk"));
    ASSERT_TRUE(WriteBackupFolder(t.dir(), folder));
    ASSERT_EQ(exitOn(Tuesday), ExitBackup::Copied);
    EXPECT_EQ(dialogs.alerts.value(0), folder + "/へバックアップコピーしました。");
    EXPECT_TRUE(QFile::exists(folder + "/Kavro3.MDB"));
}

TEST_F(BackupTest, TheDefaultFolderWorksOnAFreshDrive)
{
    // A drive's folder that does not exist yet is made, as a drive root always exists.
    settings.setValue(QStringLiteral("Drive.C"), drives.filePath(QStringLiteral("fresh/C")));
    ASSERT_EQ(exitOn(Tuesday), ExitBackup::Copied);
    EXPECT_TRUE(QFile::exists(drives.filePath(QStringLiteral("fresh/C/Backup/Kavro3.MDB"))));
}

TEST_F(BackupTest, AMissingParentEndsSilentlyWithoutAFile)
{
    ASSERT_TRUE(WriteBackupFolder(t.dir(), QStringLiteral("c:\\NoSuch\\Backup")));
    EXPECT_EQ(exitOn(Tuesday), ExitBackup::EndSilently);
    EXPECT_TRUE(dialogs.alerts.isEmpty());
    EXPECT_FALSE(QDir(drives.filePath(QStringLiteral("C/NoSuch"))).exists());
    EXPECT_TRUE(QDir(drives.filePath(QStringLiteral("C"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFile::exists(dbFile()));
}

TEST_F(BackupTest, AFailedCopyLeavesTheGoodOneInPlace)
{
    ASSERT_EQ(exitOn(Tuesday), ExitBackup::Copied);
    const QString target = drives.filePath(QStringLiteral("C/Backup/Kavro3.MDB"));
    const QByteArray good = readAll(target);
    ASSERT_TRUE(QFile::rename(dbFile(), dbFile() + ".moved"));  // the source cannot be read
    EXPECT_EQ(exitOn(Tuesday.addDays(7)), ExitBackup::EndSilently);
    EXPECT_EQ(readAll(target), good);
    EXPECT_EQ(QDir(drives.filePath(QStringLiteral("C/Backup"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{InstallSettings::fileName(), QStringLiteral("Kavro3.MDB")}));
    EXPECT_EQ(dialogs.alerts.size(), 1);
}

TEST_F(BackupTest, OnlyASoundDatabaseReplacesACopy)
{
    ASSERT_EQ(exitOn(Tuesday), ExitBackup::Copied);
    const QString target = drives.filePath(QStringLiteral("C/Backup/Kavro3.MDB"));
    const QByteArray good = readAll(target);
    const QDir folder(drives.filePath(QStringLiteral("C/Backup")));

    // A start whose check failed: nothing is copied, and the user hears why.
    t.db().open(dbFile(), kavro::test::TestKey());
    t.db().exec(QStringLiteral("INSERT INTO Hin (Code, Namae) VALUES (1, 'later')"));
    SetDatabaseFitForBackup(false);
    EXPECT_EQ(exitOn(Tuesday.addDays(7)), ExitBackup::Refused);
    EXPECT_EQ(readAll(target), good);
    EXPECT_TRUE(dialogs.alerts.last().contains(QStringLiteral("バックアップコピーしませんでした")));

    // A file damaged since its check: the copy fails integrity_check and
    // the earlier copy stays, with nothing left beside it.
    SetDatabaseFitForBackup(true);
    {
        QFile f(dbFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() - 2 * 1024 + 200);  // inside the file's last pages
        f.write(QByteArray(8, '\x5a'));
    }
    EXPECT_EQ(exitOn(Tuesday.addDays(7)), ExitBackup::Refused);
    EXPECT_EQ(readAll(target), good);
    EXPECT_TRUE(dialogs.alerts.last().contains(QStringLiteral("前のバックアップを残しました")));
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden),
              (QStringList{InstallSettings::fileName(), QStringLiteral("Kavro3.MDB")}));
}

// A copy spoiled after it was written (a failing disk, say) is checked as
// it will be kept: it never takes the place of the earlier copy.
TEST_F(BackupTest, ACopyDamagedBeforeItsCheckLeavesTheEarlierOne)
{
    ASSERT_EQ(exitOn(Tuesday), ExitBackup::Copied);
    const QDir folder(drives.filePath(QStringLiteral("C/Backup")));
    const QString target = folder.filePath(QStringLiteral("Kavro3.MDB"));
    const QByteArray good = readAll(target);
    t.db().open(dbFile(), kavro::test::TestKey());
    t.db().exec(QStringLiteral("INSERT INTO Hin (Code, Namae) VALUES (1, 'later')"));
    bool damaged = false;
    dialogs.onProgress = [&](const QString& msg) {
        if (damaged || !msg.contains(QStringLiteral("検査"))) return;
        // The copy on its way in, beside the copies.
        QStringList incoming = folder.entryList(QDir::Files | QDir::Hidden);
        incoming.removeAll(InstallSettings::fileName());
        incoming.removeAll(QStringLiteral("Kavro3.MDB"));
        ASSERT_EQ(incoming.size(), 1);
        const QString path = folder.filePath(incoming[0]);
        damaged = kavro::test::DamagePage(path, kavro::test::RootPage(path, kavro::test::TestKey(), QStringLiteral("Hin")));
    };
    dialogs.events.clear();
    EXPECT_EQ(exitOn(Tuesday.addDays(7)), ExitBackup::Refused);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(readAll(target), good);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden),
              (QStringList{InstallSettings::fileName(), QStringLiteral("Kavro3.MDB")}));
    EXPECT_EQ(dialogs.alerts.last(), QStringLiteral("バックアップのコピーが検査に通らなかったため、前のバックアップを残しました。"));
    EXPECT_EQ(dialogs.events.mid(dialogs.events.size() - 2), (QStringList{QStringLiteral("end"), QStringLiteral("alert")}));
}

// The working file is recorded as sound only when the copy the exit made
// of it passed its check and the file did not change meanwhile; any other
// end removes an earlier record.
TEST_F(BackupTest, TheWorkingFileIsRecordedSoundOnlyAfterItsCopyPassed)
{
    struct Case {
        const char* name;
        bool fit;
        enum { Nothing, SpoilTheCopy, TouchTheFile, NoThreads } meanwhile;
        ExitBackup result;
        bool recorded;
    };
    const Case cases[] = {
        {"a sound copy of an unchanged file", true, Case::Nothing, ExitBackup::Copied, true},
        {"the copy spoiled before its check", true, Case::SpoilTheCopy, ExitBackup::Refused, false},
        {"the working file touched while it was copied", true, Case::TouchTheFile, ExitBackup::Copied, false},
        {"a database that failed its check at start", false, Case::Nothing, ExitBackup::Refused, false},
        // The check of the copy cannot be made: it is failed, not thrown past the exit.
        {"no thread to be had for the copy's check", true, Case::NoThreads, ExitBackup::Refused, false},
    };
    const QDir folder(drives.filePath(QStringLiteral("C/Backup")));
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!t.db().isOpen()) t.db().open(dbFile(), kavro::test::TestKey());
        // A record of an earlier state, which this exit must not leave behind.
        ASSERT_TRUE(WriteCheckedStamp(t.dir(), FileIdentity{1, 2, 3, 4, 5}, 6));
        SetDatabaseFitForBackup(c.fit);
        int steps = 0;
        dialogs.onProgress = [&](const QString& msg) {
            ++steps;
            if (c.meanwhile == Case::TouchTheFile && steps == 2)
                ::utimensat(AT_FDCWD, QFile::encodeName(dbFile()).constData(), nullptr, 0);
            if (c.meanwhile != Case::SpoilTheCopy || !msg.contains(QStringLiteral("検査"))) return;
            for (const QString& name : folder.entryList({QStringLiteral(".*.new")}, QDir::Files | QDir::Hidden)) {
                const QString path = folder.filePath(name);
                kavro::test::DamagePage(path, kavro::test::RootPage(path, kavro::test::TestKey(), QStringLiteral("Hin")));
            }
        };
        std::optional<kavro::test::NoNewThreads> noThreads;
        if (c.meanwhile == Case::NoThreads) noThreads.emplace();
        EXPECT_EQ(exitOn(Tuesday.addDays(7 * day++)), c.result);
        noThreads.reset();
        EXPECT_EQ(CheckedStampMatches(t.dir(), kavro::test::TestKey()), c.recorded);
        if (!c.recorded) EXPECT_FALSE(QFileInfo::exists(CheckedStampPath(t.dir())));
        if (c.meanwhile == Case::TouchTheFile) EXPECT_GT(steps, 2) << "the file was touched amid the copy";
    }
}

TEST_F(BackupTest, ACopyOpensOnItsOwnWithTheKeyKeptBesideIt)
{
    ASSERT_EQ(exitOn(Tuesday), ExitBackup::Copied);
    const QDir folder(drives.filePath(QStringLiteral("C/Backup")));
    const QFileInfo conf(folder.filePath(InstallSettings::fileName()));
    ASSERT_TRUE(conf.exists());
    EXPECT_EQ(conf.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);

    // The backup folder alone, as after the working folder was lost.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("Kavro3.MDB")), QDir(elsewhere.path()).filePath(DatabaseFileName())));
    ASSERT_TRUE(QFile::copy(conf.filePath(), QDir(elsewhere.path()).filePath(InstallSettings::fileName())));
    ASSERT_FALSE(OpenDb(elsewhere.path(), dialogs));
    EXPECT_TRUE(MainDb().hasTable(QStringLiteral("Deal")));
    CloseDb();

    // Another installation's key: its own message, not the damaged file's.
    InstallSettings other;
    other.setDatabasePassword(InstallSettings::randomDatabaseKey());
    ASSERT_TRUE(other.save(elsewhere.path()));
    const auto err = OpenDb(elsewhere.path(), dialogs);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->description, WrongKeyMessage());
    EXPECT_TRUE(OpenDbErrorText(*err).contains(QStringLiteral("Kavro.conf の鍵でデータベースを開けません")));
    EXPECT_FALSE(err->told);
    EXPECT_EQ(dialogs.alerts.size(), 1);  // only the copy's own message
    EXPECT_FALSE(MainDb().isOpen());
}

TEST_F(BackupTest, MessagesNameTheFolderOfThisMachineBesideTheSetting)
{
    QTemporaryDir other;
    struct Case {
        QString setting;
        QString named;
    };
    const Case cases[] = {
        {"c:\\Backup", "c:\\Backup\\\n（このパソコンの " + drives.filePath("C/Backup/") + "）"},
        {"D:\\Bk\\", "D:\\Bk\\\n（このパソコンの " + drives.filePath("D/Bk/") + "）"},
        {"c:", "c:\\\n（このパソコンの " + drives.filePath("C/") + "）"},
        // A folder of this machine already: named once.
        {other.filePath("bk"), other.filePath("bk/")},
        {other.filePath("bk/"), other.filePath("bk/")},
        // Relative to the working folder, which the user may not know.
        {"bk", "bk\\\n（このパソコンの " + QDir(t.dir()).filePath("bk/") + "）"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBackupFolder(t.dir(), c.setting));
        EXPECT_EQ(BackupFolderText(t.dir(), settings), c.named) << c.setting.toStdString();
    }
}

TEST_F(BackupTest, AFolderKeepingAnotherKeyIsNeverWrittenInto)
{
    // What a Kavro.conf found in the backup folder holds, and whether this
    // installation's copy goes in beside it.
    const QByteArray ours = "DatabasePassword=" + kavro::test::TestKey().toUtf8() + "\n";
    struct Case {
        const char* name;
        std::optional<QByteArray> conf;  // nullopt: none there; empty: a folder of that name
        bool copied;
    };
    const Case cases[] = {
        {"none: ours is put there", std::nullopt, true},
        {"ours, with a drive table: kept as it is", "# ours\nDrive.C=/srv/c\n" + ours, true},
        {"another installation's", "DatabasePassword=" + InstallSettings::randomDatabaseKey().toUtf8() + "\n", false},
        {"one without a key", QByteArray("Drive.C=/srv/c\n"), false},
        {"one that cannot be read", QByteArray(), false},
    };
    QDir folder(drives.filePath(QStringLiteral("C/Backup")));
    const QString conf = folder.filePath(InstallSettings::fileName());
    const auto contents = [&] {
        std::map<QString, QByteArray> files;
        for (const QString& f : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            files[f] = readAll(folder.filePath(f));
        return files;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.removeRecursively();
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        writeAll(folder.filePath(QStringLiteral("Kavro3.MDB")), "a copy of another database");
        if (c.conf && c.conf->isEmpty()) ASSERT_TRUE(folder.mkdir(InstallSettings::fileName()));
        else if (c.conf) writeAll(conf, *c.conf);
        const auto before = contents();
        dialogs.alerts.clear();
        if (!t.db().isOpen()) t.db().open(dbFile(), kavro::test::TestKey());

        const ExitBackup r = exitOn(Tuesday);
        ASSERT_EQ(dialogs.alerts.size(), 1);
        if (!c.copied) {
            EXPECT_EQ(r, ExitBackup::Refused);
            EXPECT_EQ(contents(), before) << "nothing in the folder is touched";
            EXPECT_EQ(dialogs.alerts[0],
                      BackupFolderText(t.dir(), settings)
                          + "には別のデータベースの鍵（Kavro.conf）があるため、バックアップコピーしませんでした。"
                            "そこにあるバックアップはそのままです。\n"
                            "別の作業フォルダのバックアップ場所と重なっています。"
                            "メニューの「バックアップ場所」で、このデータベースだけの別のフォルダを指定してください。");
            continue;
        }
        EXPECT_EQ(r, ExitBackup::Copied);
        EXPECT_EQ(readAll(folder.filePath(QStringLiteral("Kavro3.MDB"))), readAll(dbFile()));
        if (c.conf) {
            EXPECT_EQ(readAll(conf), *c.conf);
        } else {
            InstallSettings put;
            ASSERT_TRUE(put.load(folder.path()));
            EXPECT_EQ(put.databasePassword(), kavro::test::TestKey());
        }
    }
}

TEST(InstallSettingsTest, SaveNewNeverReplacesAFile)
{
    QTemporaryDir dir;
    InstallSettings first, second;
    first.setDatabasePassword(InstallSettings::randomDatabaseKey());
    second.setDatabasePassword(InstallSettings::randomDatabaseKey());
    ASSERT_TRUE(first.saveNew(dir.path()));
    const QString conf = QDir(dir.path()).filePath(InstallSettings::fileName());
    EXPECT_EQ(QFileInfo(conf).permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray written = readAll(conf);
    EXPECT_FALSE(second.saveNew(dir.path()));
    EXPECT_EQ(readAll(conf), written);
    InstallSettings read;
    ASSERT_TRUE(read.load(dir.path()));
    EXPECT_EQ(read.databasePassword(), first.databasePassword());
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{InstallSettings::fileName()});
}

TEST_F(BackupTest, SetBackupPathWritesTheConfirmedFolder)
{
    // No file: the default is offered; Enter without change, then "はい".
    dialogs.requestAnswer = QStringLiteral("c:\\Backup");
    SetBackupPath(t.dir(), dialogs);
    EXPECT_EQ(dialogs.prompts.value(0), "バックアップの場所。");
    EXPECT_EQ(dialogs.defaults.value(0), "c:\\Backup");
    EXPECT_EQ(dialogs.confirms.value(0), "c:\\Backupで更新します。|はい|いいえ");
    EXPECT_EQ(readAll(QDir(t.dir()).filePath("BKPath")), "c:\\Backup\r\n");

    // "いいえ": nothing is written.
    dialogs.requestAnswer = QStringLiteral("d:\\Other");
    dialogs.confirmAnswer = false;
    SetBackupPath(t.dir(), dialogs);
    EXPECT_EQ(ReadBackupFolder(t.dir()), "c:\\Backup");

    // A folder with a comma is written whole and read back up to the comma.
    dialogs.requestAnswer = QStringLiteral("d:\\a,b");
    dialogs.confirmAnswer = true;
    SetBackupPath(t.dir(), dialogs);
    EXPECT_EQ(readAll(QDir(t.dir()).filePath("BKPath")), "d:\\a,b\r\n");
    EXPECT_EQ(ReadBackupFolder(t.dir()), "d:\\a");

    // A Japanese folder is written in Shift-JIS, as the old program wrote it.
    dialogs.requestAnswer = QStringLiteral("d:\\控え");
    SetBackupPath(t.dir(), dialogs);
    EXPECT_EQ(readAll(QDir(t.dir()).filePath("BKPath")), QByteArray("d:\\\x8d\x54\x82\xa6\r\n"));
    EXPECT_EQ(ReadBackupFolder(t.dir()), "d:\\控え");
}

TEST_F(BackupTest, AnEmptyAnswerKeepsTheOldFolderTrimmed)
{
    writeAll(QDir(t.dir()).filePath("BKPath"), "\"  d:\\Keep  \"\r\n");
    dialogs.requestAnswer = QString();
    SetBackupPath(t.dir(), dialogs);
    EXPECT_EQ(dialogs.defaults.value(0), "  d:\\Keep  ");
    EXPECT_EQ(dialogs.confirms.value(0), "d:\\Keepで更新します。|はい|いいえ");
    EXPECT_EQ(ReadBackupFolder(t.dir()), "d:\\Keep");
}

TEST(BackupPathFileTest, ReadingTheFirstField)
{
    EXPECT_EQ(FirstField(QStringLiteral("c:\\Backup\r\n")), "c:\\Backup");
    EXPECT_EQ(FirstField(QStringLiteral("\r\n  c:\\Backup  \r\n")), "c:\\Backup");
    EXPECT_EQ(FirstField(QStringLiteral("c:\\a,b\r\n")), "c:\\a");
    EXPECT_EQ(FirstField(QStringLiteral("\"c:\\a,b\"\r\n")), "c:\\a,b");
    EXPECT_EQ(FirstField(QStringLiteral("")), "");

    QTemporaryDir dir;
    EXPECT_EQ(ReadBackupFolder(dir.path()), "c:\\Backup");
    writeAll(dir.filePath("BKPath"), "");
    EXPECT_EQ(ReadBackupFolder(dir.path()), "c:\\Backup");  // an empty file names no folder
    QFile::remove(dir.filePath("BKPath"));
    writeAll(dir.filePath("bkpath"), "e:\\x\r\n");  // the name is found without regard to case
    EXPECT_EQ(ReadBackupFolder(dir.path()), "e:\\x");
    ASSERT_TRUE(WriteBackupFolder(dir.path(), QStringLiteral("e:\\y")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bkpath")});
    EXPECT_EQ(ReadBackupFolder(dir.path()), "e:\\y");
}

TEST(DrivePathTest, DriveLettersMapThroughTheDriveTable)
{
    InstallSettings s;
    s.setValue(QStringLiteral("Drive.C"), QStringLiteral("/srv/kavro/c/"));
    struct Case {
        const char* typed;
        QString local;
    };
    const Case cases[] = {
        {"c:\\Backup", "/srv/kavro/c/Backup"},
        {"C:\\Backup\\", "/srv/kavro/c/Backup/"},
        {"c:/Backup/x", "/srv/kavro/c/Backup/x"},
        {"c:Backup", "/srv/kavro/c/Backup"},
        {"c:", "/srv/kavro/c"},
        {"e:\\FD", QDir::homePath() + "/Kavro/E/FD"},  // no entry: a folder under the home folder
        {"/var/backup", "/var/backup"},
        {"Backup\\daily", "Backup/daily"},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalPath(s, QString::fromUtf8(c.typed)), c.local) << c.typed;
    EXPECT_EQ(DriveFolder(InstallSettings(), u'c'), QDir::homePath() + "/Kavro/C");
}
