// kavro-setup as a process: a new working folder, and a new login password
// for an existing one, the password read from standard input.
#include "app/Startup.h"
#include "platform/InstallSettings.h"
#include "shell/SettingsRows.h"
#include "shell/dbAccess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

// An exitCode of -1 stands for a process that crashed, so a crash cannot be mistaken for one of
// the codes 0, 1 and 2 that the tests expect.
struct SetupRun {
    int exitCode = -1;
    QString errors;
};

// Runs kavro-setup once in dir and blocks until it ends. A caller that passes its own args
// replaces the default list, so it has to name --no-zip-data again.
SetupRun setup(const QString& dir, const QByteArray& input, const QStringList& args = {QStringLiteral("--no-zip-data")})
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(KAVRO_TEST_BINARY_DIR "/kavro-setup"), args);
    p.write(input);
    // Marks the end of standard input, so a child that reads on past the given bytes does not wait
    // for more.
    p.closeWriteChannel();
    // No event loop runs here; the buffered input is delivered and the output collected while this
    // call waits, for at most 60 seconds.
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

class Opened {
public:
    // Takes the key from the settings file in dir, so a login check through this class also shows
    // that the settings file and the database still belong together.
    explicit Opened(const QString& dir)
    {
        InstallSettings s;
        s.load(dir);
        db.open(QDir(dir).filePath(DatabaseFileName()), s.databasePassword());
    }
    bool logsIn(const QString& answer) { return LoginAllowed(ReadStartupSettings(db), answer); }
    // Every row of every table but the login row, for comparing.
    QByteArray everythingElse()
    {
        QCryptographicHash h(QCryptographicHash::Sha256);
        // The fixed order of tables and rows makes two digests comparable.
        Statement tables = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
        while (tables.step()) {
            const QString t = tables.value(0).toString();
            Statement rows = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
            while (rows.step()) {
                // The login row is the one row that a password change may touch; with it left out,
                // equal digests mean that the remaining rows kept their values.
                if (t == QLatin1String("zSysFunc") && rows.value(0).toInt64() == LoginPasswordRow) continue;
                // The separator after each value keeps neighbouring columns apart: "ab","c" and
                // "a","bc" would otherwise hash alike.
                for (int i = 0; i < rows.columnCount(); ++i) h.addData(rows.value(i).toString().toUtf8() + '\x1f');
            }
        }
        return h.result();
    }
    Database db;
};

}  // namespace

TEST(Setup, TheLoginPasswordNeverComesFromTheCommandLine)
{
    QTemporaryDir dir;
    const SetupRun r = setup(dir.path(), {}, {QStringLiteral("--login-password"), QStringLiteral("secret"), QStringLiteral("--no-zip-data")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("never from the command line"))) << r.errors.toStdString();
    // The refusal has to come before a database or settings file is created.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(Setup, ANewFolderTakesThePasswordFromStandardInput)
{
    QTemporaryDir dir;
    const SetupRun r = setup(dir.path(), "Kavro2026\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    Opened o(dir.path());
    EXPECT_TRUE(o.logsIn(QStringLiteral("Kavro2026")));
    // An empty answer would pass if no password had been stored, so this shows that one was.
    EXPECT_FALSE(o.logsIn(QString()));
}

TEST(Setup, AnExistingFolderGetsANewPasswordAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_EQ(setup(dir.path(), "old\n").exitCode, 0);
    QByteArray before;
    {
        // The inner scope closes the database before the next kavro-setup process works on the
        // same file.
        Opened o(dir.path());
        o.db.exec(QStringLiteral("INSERT INTO Deal (Code, Namae) VALUES (7, '山田')"));
        // The login row lost, as a damaged settings page loses it.
        o.db.exec(QStringLiteral("DELETE FROM zSysFunc WHERE Code=?"), {int(LoginPasswordRow)});
        EXPECT_FALSE(o.logsIn(QString()));
        EXPECT_FALSE(o.logsIn(QStringLiteral("old")));
        // Taken after the Deal row went in, so the digest covers real data as well as the
        // settings.
        before = o.everythingElse();
    }
    const QByteArray conf = [&] {
        QFile f(QDir(dir.path()).filePath(InstallSettings::fileName()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // An empty answer changes nothing.
    EXPECT_EQ(setup(dir.path(), "\n").exitCode, 1);
    const SetupRun r = setup(dir.path(), "new one\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    Opened o(dir.path());
    EXPECT_TRUE(o.logsIn(QStringLiteral("new one")));
    EXPECT_FALSE(o.logsIn(QStringLiteral("old")));
    EXPECT_FALSE(o.logsIn(QString()));
    EXPECT_EQ(o.everythingElse(), before);
    QFile f(QDir(dir.path()).filePath(InstallSettings::fileName()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), conf);  // the same key
}

TEST(Setup, AnotherKeyChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_EQ(setup(dir.path(), "old\n").exitCode, 0);
    const QString db = QDir(dir.path()).filePath(DatabaseFileName());
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    InstallSettings other;
    // The new random key replaces the one the database was made with, so the settings file no
    // longer opens it.
    other.setDatabasePassword(InstallSettings::randomDatabaseKey());
    ASSERT_TRUE(other.save(dir.path()));
    const SetupRun r = setup(dir.path(), "new\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(WrongKeyMessage())) << r.errors.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares the raw bytes, because the rows cannot be read through Opened while the settings
    // hold another key.
    EXPECT_EQ(f.readAll(), bytes);
}
