// A working folder whose database has a damaged page: what start-up does
// with it, what the user is told and offered, what the backup folder keeps,
// and that nobody logs in without the password afterwards.
#include "app/Startup.h"
#include "platform/CipherFile.h"
#include "platform/Clock.h"
#include "platform/InstallSettings.h"
#include "shell/Backup.h"
#include "shell/CheckedStamp.h"
#include "shell/DatabaseRepair.h"
#include "shell/NewDatabase.h"
#include "shell/dbAccess.h"
#include "support/DamagedFile.h"
#include "support/FakeDialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavro;
using namespace kavro::test;

namespace {

const QString Password = QStringLiteral("Kavro2026");
constexpr int BackedUpCustomers = 3000;
constexpr int Customers = 3005;  // five more since the backup copy
// The day is fixed so that the backup goes into the weekday file that backupCopy() names.
const QDate Tuesday(2026, 12, 15);

QByteArray hashOf(const QString& path)
{
    QFile f(path);
    // The marker cannot equal a real 32-byte digest, so a file that has vanished fails a
    // comparison with its earlier hash.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(f));
        // QFile::copy does not create folders, so the target's folder has to exist first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(f, target);
    }
}

// The fixture folder, made once: a working folder whose backup folder holds
// last Tuesday's sound copy (with the key beside it), and five customers
// entered since.
class Fixture {
public:
    Fixture()
    {
        work = root.filePath(QStringLiteral("work"));
        QDir().mkpath(work);
        const NewDatabaseResult r = CreateNewDatabase(work, Password);
        if (!r.ok) throw std::runtime_error(r.message.toStdString());
        settings.load(work);
        {
            Database db;
            db.open(QDir(work).filePath(DatabaseFileName()), settings.databasePassword());
            AddCustomers(db, 1, BackedUpCustomers);
        }
        WriteBackupFolder(work, root.filePath(QStringLiteral("backup")));
        FakeDialogs quiet;
        SetDatabaseFitForBackup(true);
        FixedToday today(Tuesday);
        if (BackupOnExit(work, settings, {}, quiet) != ExitBackup::Copied) throw std::runtime_error("no backup");
        Database db;
        db.open(QDir(work).filePath(DatabaseFileName()), settings.databasePassword());
        AddCustomers(db, BackedUpCustomers + 1, Customers);
    }
    QTemporaryDir root;
    QString work;
    InstallSettings settings;
};

Fixture& fixture()
{
    // Built on first use and shared by all the tests, so it must stay undamaged; tests work on a
    // Copy.
    static Fixture f;
    return f;
}

// A copy of the fixture folder to damage.
class Copy {
public:
    Copy()
    {
        copyTree(fixture().root.path(), dir.path());
        work = dir.filePath(QStringLiteral("work"));
        backup = dir.filePath(QStringLiteral("backup"));
        WriteBackupFolder(work, backup);
        settings.load(work);
    }
    QString db() const { return QDir(work).filePath(DatabaseFileName()); }
    QString backupCopy() const { return QDir(backup).filePath(QStringLiteral("Kavro3.MDB")); }
    QStringList kept() const { return QDir(work).entryList({QStringLiteral("Kavro.MDB.damaged-*")}, QDir::Files); }
    QStringList keptAside() const
    {
        return QDir(backup).entryList({QStringLiteral("Kavro3.MDB.before-lossy-repair-*")}, QDir::Files);
    }
    int rootPage(const QString& name) const { return RootPage(db(), settings.databasePassword(), name); }
    int leafPage(const QString& table, std::int64_t rowid = 0) const
    {
        return LeafPage(db(), settings.databasePassword(), table, rowid);
    }
    void damage(int page, int offset) { ASSERT_TRUE(DamagePage(db(), page, offset)); }
    std::int64_t rows(const QString& table) const
    {
        return MainDb().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt64();
    }

    QTemporaryDir dir;
    QString work, backup;
    InstallSettings settings;
};

// Declare it after the Copy: it is then destroyed first and closes the database before the
// temporary folder is removed. Being a destructor, it also runs on `continue` and on a failed
// ASSERT, so no case inherits an open database or the backup flag.
struct MainDbCloser {
    ~MainDbCloser()
    {
        CloseDb();
        SetDatabaseFitForBackup(false);
    }
};

enum class Page { DealRoot, DealLeaf, DealMiddleLeaf, SysFunc, First, FirstSalt, TableList, DealIndex };
// Stopped leaves the file alone and opens nothing; Restored goes back to the backup's 3000
// customers; Rebuilt keeps the rows that can still be read; Repaired loses no row and asks
// nothing.
enum class Outcome { Stopped, Restored, Rebuilt, Repaired };

struct Case {
    const char* name;
    Page page;
    // The first question offers the backup, the second the rebuilt copy: {true} restores, {false,
    // true} takes the rebuilt copy, {false, false} declines both, and an empty list expects no
    // question.
    std::vector<bool> answers;  // to the questions, in order
    const char* lossNamed;      // in the first message
    bool rebuiltOffered;
    Outcome outcome;
};

}  // namespace

TEST(DamagedDatabase, NothingIsLostSilently)
{
    const Case cases[] = {
        {"root of Deal, stop", Page::DealRoot, {false, false}, "Deal: 3005 行のうち 3005 行が失われます", true, Outcome::Stopped},
        {"root of Deal, the backup", Page::DealRoot, {true}, "Deal: 3005 行のうち 3005 行", true, Outcome::Restored},
        {"root of Deal, the rebuilt copy", Page::DealRoot, {false, true}, "Deal: 3005 行のうち 3005 行が失われます", true, Outcome::Rebuilt},
        {"leaf of Deal, the rebuilt copy", Page::DealLeaf, {false, true}, "Deal: 3005 行のうち ", true, Outcome::Rebuilt},
        {"leaf of Deal, stop", Page::DealLeaf, {false, false}, "Deal: 3005 行のうち ", true, Outcome::Stopped},
        {"a leaf amid Deal, the rebuilt copy", Page::DealMiddleLeaf, {false, true}, "Deal: 3005 行のうち ", true, Outcome::Rebuilt},
        {"zSysFunc, the rebuilt copy", Page::SysFunc, {false, true}, "zSysFunc: 読めません", true, Outcome::Rebuilt},
        {"zSysFunc, the backup", Page::SysFunc, {true}, "zSysFunc: 読めません", true, Outcome::Restored},
        {"first page, stop", Page::First, {false}, "最初のページが壊れていて", false, Outcome::Stopped},
        {"first page's salt, the backup", Page::FirstSalt, {true}, "最初のページが壊れていて", false, Outcome::Restored},
        {"a page of the table list, stop", Page::TableList, {false}, "表の一覧が壊れていて", false, Outcome::Stopped},
        {"a page of the table list, the backup", Page::TableList, {true}, "表の一覧が壊れていて", false, Outcome::Restored},
        {"an index of Deal only", Page::DealIndex, {}, "失われた行はありません", false, Outcome::Repaired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Copy copy;
        MainDbCloser closer;
        int page = 0, offset = 200;
        switch (c.page) {
        case Page::DealRoot: page = copy.rootPage(QStringLiteral("Deal")); break;
        case Page::DealLeaf: page = copy.leafPage(QStringLiteral("Deal")); break;
        case Page::DealMiddleLeaf: page = copy.leafPage(QStringLiteral("Deal"), Customers / 2); break;
        case Page::SysFunc: page = copy.rootPage(QStringLiteral("zSysFunc")); break;
        case Page::First: page = 1; break;
        case Page::FirstSalt: page = 1; offset = 4; break;
        case Page::TableList: page = copy.leafPage(QStringLiteral("sqlite_master")); break;
        case Page::DealIndex: page = copy.leafPage(QStringLiteral("Deal_Order")); break;
        }
        ASSERT_GT(page, 0);
        copy.damage(page, offset);
        const QByteArray damaged = hashOf(copy.db());
        const QByteArray backupBefore = hashOf(copy.backupCopy());

        FakeDialogs dialogs;
        for (bool a : c.answers) dialogs.answer(a);
        const auto err = OpenDb(copy.work, dialogs);
        EXPECT_TRUE(dialogs.allAnswered());
        ASSERT_FALSE(dialogs.alerts().isEmpty());
        const QString told = dialogs.alerts().first();
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.lossNamed))) << told.toStdString();
        EXPECT_FALSE(told.contains(WrongKeyMessage()));
        QFileInfo rebuilt(copy.db() + QStringLiteral(".rebuilt"));
        EXPECT_FALSE(rebuilt.exists()) << "the rebuilt copy is never left behind";

        const QStringList questions = dialogs.questions();
        if (c.outcome != Outcome::Repaired) {
            // The newest sound copy, with its date, and the offer to go back to it.
            EXPECT_TRUE(told.contains(QStringLiteral("最新の正常なバックアップ: Kavro3.MDB"))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("バックアップ場所: ") + BackupFolderText(copy.work, copy.settings)))
                << told.toStdString();
            EXPECT_TRUE(told.contains(QFileInfo(copy.backupCopy()).lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm"))));
            ASSERT_FALSE(questions.isEmpty());
            EXPECT_EQ(questions[0], QStringLiteral("最新の正常なバックアップに戻しますか。"));
            if (c.answers.size() > 1 || c.outcome == Outcome::Stopped)
                EXPECT_EQ(questions.size() > 1, c.rebuiltOffered);
        }

        if (c.outcome == Outcome::Stopped) {
            ASSERT_TRUE(err);
            EXPECT_TRUE(err->told);  // no second, fatal message
            EXPECT_FALSE(MainDb().isOpen());
            EXPECT_EQ(hashOf(copy.db()), damaged) << "the working file stays as it was";
            EXPECT_TRUE(copy.kept().isEmpty());
            // The exit backup does not put the damaged file over the sound copy.
            FixedToday today(Tuesday.addDays(7));
            EXPECT_EQ(BackupOnExit(copy.work, copy.settings, {}, dialogs), ExitBackup::Refused);
            EXPECT_EQ(hashOf(copy.backupCopy()), backupBefore);
            EXPECT_TRUE(copy.keptAside().isEmpty());
            continue;
        }

        ASSERT_FALSE(err) << err->description.toStdString();
        ASSERT_TRUE(MainDb().isOpen());
        EXPECT_EQ(MainDb().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_TRUE(DatabaseFitForBackup());
        ASSERT_EQ(copy.kept().size(), 1) << "the damaged file is kept, once";
        EXPECT_EQ(hashOf(QDir(copy.work).filePath(copy.kept()[0])), damaged);
        EXPECT_EQ(hashOf(copy.backupCopy()), backupBefore);
        // The rebuilt copy that lost rows, chosen over the sound copy offered:
        // that copy is kept aside, and named, before an exit can replace it.
        const QStringList aside = copy.keptAside();
        if (c.outcome == Outcome::Rebuilt) {
            ASSERT_EQ(aside.size(), 1);
            const QString keptCopy = QDir(copy.backup).filePath(aside[0]);
            EXPECT_EQ(hashOf(keptCopy), backupBefore);
            EXPECT_EQ(QFileInfo(keptCopy).lastModified(), QFileInfo(copy.backupCopy()).lastModified());
            EXPECT_TRUE(dialogs.alerts().last().contains(aside[0])) << dialogs.alerts().last().toStdString();
        } else {
            EXPECT_TRUE(aside.isEmpty());
        }

        const StartupSettings login = ReadStartupSettings(MainDb());
        EXPECT_FALSE(LoginAllowed(login, QString())) << "no login without the password";
        switch (c.outcome) {
        case Outcome::Restored:
            EXPECT_EQ(copy.rows(QStringLiteral("Deal")), BackedUpCustomers);
            EXPECT_TRUE(LoginAllowed(login, Password));
            break;
        case Outcome::Repaired:
            EXPECT_EQ(copy.rows(QStringLiteral("Deal")), Customers);
            EXPECT_TRUE(LoginAllowed(login, Password));
            break;
        case Outcome::Rebuilt:
            if (c.page == Page::SysFunc) {
                // The login row went with its page: the password itself no longer opens.
                EXPECT_FALSE(login.hasLoginRow);
                EXPECT_FALSE(LoginAllowed(login, Password));
                EXPECT_EQ(copy.rows(QStringLiteral("Deal")), Customers);
            } else {
                // Every row the damaged file still gives, read one by one,
                // is in the rebuilt copy: none stepped over beside the damage.
                Database kept;
                kept.open(QDir(copy.work).filePath(copy.kept()[0]), copy.settings.databasePassword());
                std::int64_t readable = 0;
                for (int code = 1; code <= Customers; ++code) {
                    try {
                        readable += kept.scalar(QStringLiteral("SELECT count(*) FROM Deal WHERE Code=?"), {code}).toInt64();
                    } catch (const DbError&) {
                    }
                }
                EXPECT_EQ(copy.rows(QStringLiteral("Deal")), readable);
                // As many rows as the message said were lost.
                const std::int64_t lost = Customers - copy.rows(QStringLiteral("Deal"));
                EXPECT_GT(lost, 0);
                EXPECT_TRUE(told.contains(QStringLiteral("Deal: 3005 行のうち %1 行が失われます").arg(lost)))
                    << told.toStdString();
                EXPECT_TRUE(LoginAllowed(login, Password));
            }
            break;
        case Outcome::Stopped: break;
        }

        // The next start finds a sound file: no question, no second kept copy.
        CloseDb();
        FakeDialogs next;
        EXPECT_FALSE(OpenDb(copy.work, next));
        EXPECT_TRUE(next.calls.empty());
        EXPECT_EQ(copy.kept().size(), 1);

        // An exit on the weekday of the copy offered replaces it; the copy
        // kept aside stays as it was.
        FixedToday today(Tuesday.addDays(7));
        ASSERT_EQ(BackupOnExit(copy.work, copy.settings, [] { CloseDb(); }, next), ExitBackup::Copied);
        if (c.outcome == Outcome::Rebuilt) {
            EXPECT_NE(hashOf(copy.backupCopy()), backupBefore);
            EXPECT_EQ(copy.keptAside(), aside);
            EXPECT_EQ(hashOf(QDir(copy.backup).filePath(aside[0])), backupBefore);
        }
    }
}

TEST(DamagedDatabase, TheRebuiltCopyIsNotUsedWhenTheOfferedCopyCannotBeKeptAside)
{
    // The backup drive goes away between the offer and the choice: the copy
    // offered can no longer be kept aside, so nothing is given up for it.
    class Unplugging : public FakeDialogs {
    public:
        QString backup;
        bool confirm(const QString& msg, const QString& opt1, const QString& opt2) override
        {
            if (opt1 == QStringLiteral("修復したコピーを使う")) QDir().rename(backup, backup + QStringLiteral(".away"));
            return FakeDialogs::confirm(msg, opt1, opt2);
        }
    };
    Copy copy;
    MainDbCloser closer;
    copy.damage(copy.leafPage(QStringLiteral("Deal")), 200);
    const QByteArray damaged = hashOf(copy.db());
    Unplugging dialogs;
    dialogs.backup = copy.backup;
    dialogs.answer(false);
    dialogs.answer(true);
    const auto err = OpenDb(copy.work, dialogs);
    EXPECT_TRUE(dialogs.allAnswered());
    ASSERT_TRUE(err);
    EXPECT_TRUE(err->told);
    EXPECT_FALSE(MainDb().isOpen());
    EXPECT_EQ(hashOf(copy.db()), damaged);
    EXPECT_TRUE(copy.kept().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy.db() + QStringLiteral(".rebuilt")));
    const QStringList alerts = dialogs.alerts();
    ASSERT_EQ(alerts.size(), 3);
    EXPECT_TRUE(alerts[1].startsWith(QStringLiteral("正常なバックアップ Kavro3.MDB を残しておけないため、修復したコピーは使いません。")))
        << alerts[1].toStdString();
    EXPECT_TRUE(alerts[2].contains(QStringLiteral("変更していません")));
}

// The folder's settings get another random key while the database stays as it is. Start-up has to
// blame the key and offer no repair, since restoring or rebuilding would replace a file that has
// nothing wrong with it.
TEST(DamagedDatabase, AWrongKeyIsNotADamagedFile)
{
    Copy copy;
    MainDbCloser closer;
    InstallSettings other = copy.settings;
    other.setDatabasePassword(InstallSettings::randomDatabaseKey());
    ASSERT_TRUE(other.save(copy.work));
    const QByteArray before = hashOf(copy.db());
    FakeDialogs dialogs;
    const auto err = OpenDb(copy.work, dialogs);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->description, WrongKeyMessage());
    EXPECT_TRUE(dialogs.calls.empty());  // nothing offered: the file is sound
    EXPECT_EQ(hashOf(copy.db()), before);
    // copy.settings was loaded before the other key was saved, so it still holds the right one.
    EXPECT_EQ(CheckKeyAgainstFile(copy.db(), copy.settings.databasePassword()), KeyVerdict::Opens);
    EXPECT_EQ(CheckKeyAgainstFile(copy.db(), other.databasePassword()), KeyVerdict::WrongKey);
    EXPECT_EQ(CheckKeyAgainstFile(copy.db(), QStringLiteral("a passphrase")), KeyVerdict::WrongKey);
}

TEST(DamagedDatabase, TheBackupOfferedIsTheNewestThatPassesItsCheck)
{
    Copy copy;
    // Last Tuesday's sound copy, the source of every copy below.
    const QString source = copy.dir.filePath(QStringLiteral("sound.MDB"));
    // Moved out of the backup folder, so that it is not itself a candidate and Kavro3.MDB is free
    // for the copies made below.
    ASSERT_TRUE(QFile::rename(copy.backupCopy(), source));
    // Kavro4, the newest, is then dated three days ago, so no copy lies in the future.
    const QDateTime week = QDateTime::currentDateTime().addDays(-7);
    // Kavro1 .. Kavro4 written a day apart, Kavro4 the newest; the week's copies.
    const auto put = [&](int n, bool sound, const QString& key) {
        const QString file = QDir(copy.backup).filePath(QStringLiteral("Kavro%1.MDB").arg(n));
        // QFile::copy refuses to overwrite, and the case before has left its file here.
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(source, file));
        if (!sound) {
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            // Page 1 stays whole, so the key still opens the file and only a check of the further
            // pages can find the damage.
            f.seek(f.size() - 3 * CipherPageSize + 300);  // a page near the end
            f.write(QByteArray(8, '\x5a'));
        }
        if (key != copy.settings.databasePassword()) {
            // A copy under another key: made anew with it.
            QFile::remove(file);
            // The inner block closes this database before the date is set below.
            Database other;
            other.open(file, key, true);
            other.exec(QStringLiteral("CREATE TABLE t (x)"));
        }
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        // The date comes last because each write above would set it to now. Qt needs the file open
        // to change it.
        EXPECT_TRUE(f.setFileTime(week.addDays(n), QFileDevice::FileModificationTime));
        return file;
    };
    const QString key = copy.settings.databasePassword();
    const QString otherKey = InstallSettings::randomDatabaseKey();
    struct Case {
        const char* name;
        std::vector<bool> sound;  // Kavro1 .. Kavro4
        int newestOther = 0;      // a copy under another key, or 0
        int offered;              // 0: none
    };
    const Case cases[] = {
        {"all sound: the newest", {true, true, true, true}, 0, 4},
        {"the newest damaged: the one before", {true, true, true, false}, 0, 3},
        {"only the oldest sound", {true, false, false, false}, 0, 1},
        {"none sound", {false, false, false, false}, 0, 0},
        {"the newest under another key", {true, true, true, true}, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four files are made anew for each case, so neither damage nor a foreign key carries
        // over. Kavro1 takes sound[0].
        for (int n = 1; n <= 4; ++n) put(n, c.sound[size_t(n - 1)], n == c.newestOther ? otherKey : key);
        const auto offered = NewestSoundBackup(copy.work, copy.settings);
        if (c.offered == 0) {
            EXPECT_FALSE(offered);
            continue;
        }
        ASSERT_TRUE(offered);
        EXPECT_EQ(QFileInfo(offered->path).fileName(), QStringLiteral("Kavro%1.MDB").arg(c.offered));
        // The time reported must be the file's own modification time, which the user is shown when
        // deciding.
        EXPECT_EQ(offered->written, week.addDays(c.offered));
    }
}

namespace {

// The file's times set back to those of an earlier state of it.
void setTimes(const QString& path, const FileIdentity& id)
{
    const struct timespec times[2] = {{time_t(id.modified / 1000000000), long(id.modified % 1000000000)},
                                      {time_t(id.modified / 1000000000), long(id.modified % 1000000000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The record the exit makes of the working file as it is now.
bool recordAsChecked(const Copy& c)
{
    const auto identity = SettledIdentityOf(c.db());
    const auto changes = ChangeCounterOf(c.db(), c.settings.databasePassword());
    return identity && changes && WriteCheckedStamp(c.work, *identity, *changes);
}

// A copy of the working file beside it with a page of Deal damaged.
QString spoiledCopy(const QString& db, const QString& key, const QString& folder)
{
    const QString spoiled = QDir(folder).filePath(QStringLiteral("spoiled.MDB"));
    QFile::remove(spoiled);
    if (!QFile::copy(db, spoiled) || !DamagePage(spoiled, LeafPage(db, key, QStringLiteral("Deal"), Customers / 2), 200)) return {};
    return spoiled;
}

}  // namespace

// The last exit's check of its copy stands in for the start-up's check only
// for the very file it read: a damaged page goes unseen at start-up only in
// the file recorded as it was checked, and the next exit's check finds it.
TEST(DamagedDatabase, TheLastExitsCheckStandsInOnlyForTheFileItRead)
{
    enum class Found { AtStart, AtTheNextExit };
    struct Case {
        const char* name;
        std::function<void(Copy&)> after;  // what happens to the file after the exit recorded it
        Found found;
    };
    const auto damage = [](Copy& c) { c.damage(c.leafPage(QStringLiteral("Deal"), Customers / 2), 200); };
    // The damaged file recorded as the exit's own code records it, with the
    // file named `beside` (a journal, a log) next to it when there is one.
    const auto damagedAndRecorded = [&](const char* beside) {
        return [=](Copy& c) {
            damage(c);
            ASSERT_TRUE(recordAsChecked(c));
            if (beside) {
                ASSERT_TRUE(QFile(c.db() + QLatin1String(beside)).open(QIODevice::WriteOnly));
            }
        };
    };
    const Case cases[] = {
        {"no record", [&](Copy& c) { RemoveCheckedStamp(c.work); damage(c); }, Found::AtStart},
        {"a damaged page written after the record", damage, Found::AtStart},
        {"damaged, then its times set back",
         [&](Copy& c) {
             const FileIdentity was = *FileIdentityOf(c.db());
             damage(c);
             setTimes(c.db(), was);
         },
         Found::AtStart},
        {"rewritten whole at the same size, its times set back",
         [&](Copy& c) {
             const FileIdentity was = *FileIdentityOf(c.db());
             const QString spoiled = spoiledCopy(c.db(), c.settings.databasePassword(), c.dir.path());
             ASSERT_FALSE(spoiled.isEmpty());
             QFile f(c.db());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_EQ(f.write(readAll(spoiled)), was.size);
             f.close();
             setTimes(c.db(), was);
         },
         Found::AtStart},
        {"replaced by a damaged copy with its times",
         [&](Copy& c) {
             const FileIdentity was = *FileIdentityOf(c.db());
             const QString spoiled = spoiledCopy(c.db(), c.settings.databasePassword(), c.dir.path());
             ASSERT_FALSE(spoiled.isEmpty());
             setTimes(spoiled, was);
             ASSERT_TRUE(ReplaceByRename(spoiled, c.db()));
         },
         Found::AtStart},
        {"damaged, and the next exit refused its copy",
         [&](Copy& c) {
             damage(c);
             FakeDialogs exit;
             SetDatabaseFitForBackup(true);
             ASSERT_EQ(BackupOnExit(c.work, c.settings, {}, exit), ExitBackup::Refused);
         },
         Found::AtStart},
        // Another program's engine wrote the file, and a power cut kept its
        // pages but not the file's new times: the record names the times the
        // disk shows, and the count before that write.
        {"written by another program's engine, its times lost",
         [&](Copy& c) {
             const auto before = ChangeCounterOf(c.db(), c.settings.databasePassword());
             ASSERT_TRUE(before);
             {
                 Database other;
                 other.open(c.db(), c.settings.databasePassword());
                 other.exec(QStringLiteral("INSERT INTO Hin (Code, Namae) VALUES (9999, 'other')"));
             }
             damage(c);
             ASSERT_TRUE(WriteCheckedStamp(c.work, *SettledIdentityOf(c.db()), *before));
         },
         Found::AtStart},
        // The engine plays a journal or a log into the file as it opens it.
        {"the record taken of the damaged file, a journal beside it", damagedAndRecorded("-journal"), Found::AtStart},
        {"the record taken of the damaged file, a log beside it", damagedAndRecorded("-wal"), Found::AtStart},
        // The record made by the exit's own code of a file already damaged:
        // only what the record covers is trusted, so this start reads no page.
        {"the record taken of the damaged file itself", damagedAndRecorded(nullptr), Found::AtTheNextExit},
    };
    const auto startFindsDamage = [](Copy& copy) {
        FakeDialogs dialogs;
        dialogs.answer(false);  // not the backup copy
        dialogs.answer(false);  // nor the rebuilt one
        const auto err = OpenDb(copy.work, dialogs);
        EXPECT_FALSE(QFileInfo::exists(CheckedStampPath(copy.work))) << "a record holds for one start only";
        if (!err) return false;
        EXPECT_TRUE(err->told);
        EXPECT_TRUE(dialogs.alerts().value(0).contains(QStringLiteral("が壊れています"))) << dialogs.alerts().value(0).toStdString();
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Copy copy;
        MainDbCloser closer;
        FixedToday today(Tuesday.addDays(7));
        {
            FakeDialogs exit;
            SetDatabaseFitForBackup(true);
            ASSERT_EQ(BackupOnExit(copy.work, copy.settings, {}, exit), ExitBackup::Copied);
        }
        ASSERT_TRUE(CheckedStampMatches(copy.work, copy.settings.databasePassword()));
        c.after(copy);
        if (c.found == Found::AtStart) {
            EXPECT_TRUE(startFindsDamage(copy));
            continue;
        }
        ASSERT_FALSE(startFindsDamage(copy));
        EXPECT_TRUE(MainDb().isOpen());
        EXPECT_TRUE(DatabaseFitForBackup());
        // The next exit's check of its copy refuses it, and so the start after
        // it reads every page and finds the damage.
        FakeDialogs exit;
        EXPECT_EQ(BackupOnExit(copy.work, copy.settings, [] { CloseDb(); }, exit), ExitBackup::Refused);
        EXPECT_FALSE(QFileInfo::exists(CheckedStampPath(copy.work)));
        EXPECT_TRUE(startFindsDamage(copy));
    }
}

namespace {

// A folder whose entries can be neither removed nor added while this lives:
// immutable for the administrator, whom no mode stops; without write
// permission for anyone else.
class FrozenFolder {
public:
    explicit FrozenFolder(const QString& folder) : path_(QFile::encodeName(folder))
    {
        if (::geteuid() != 0) {
            active_ = ::chmod(path_.constData(), 0500) == 0;
            return;
        }
        const int fd = ::open(path_.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            active_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) ::close(fd);
    }
    ~FrozenFolder()
    {
        if (!active_) return;
        if (::geteuid() != 0) {
            ::chmod(path_.constData(), 0700);
            return;
        }
        const int fd = ::open(path_.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) ::close(fd);
    }
    bool active() const { return active_; }
    FrozenFolder(const FrozenFolder&) = delete;
    FrozenFolder& operator=(const FrozenFolder&) = delete;

private:
    QByteArray path_;
    bool active_ = false;
};

}  // namespace

// A record the start cannot remove would still name the file after this
// session's writes, should a power cut keep them but not the file's new
// times: it is never trusted, and every start reads every page.
TEST(DamagedDatabase, ARecordThatCannotBeRemovedIsNeverTrusted)
{
    Copy copy;
    MainDbCloser closer;
    FixedToday today(Tuesday.addDays(7));
    copy.damage(copy.leafPage(QStringLiteral("Deal"), Customers / 2), 200);
    ASSERT_TRUE(recordAsChecked(copy));
    FrozenFolder frozen(QFileInfo(CheckedStampPath(copy.work)).absolutePath());
    if (!frozen.active()) GTEST_SKIP() << "the folder cannot be made unwritable here";
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(CheckedStampMatches(copy.work, copy.settings.databasePassword()));
        FakeDialogs dialogs;
        dialogs.answer(false);  // not the backup copy
        dialogs.answer(false);  // nor the rebuilt one
        const auto err = OpenDb(copy.work, dialogs);
        ASSERT_TRUE(err);
        EXPECT_TRUE(err->told);
        EXPECT_TRUE(dialogs.alerts().value(0).contains(QStringLiteral("が壊れています"))) << dialogs.alerts().value(0).toStdString();
    }
}
