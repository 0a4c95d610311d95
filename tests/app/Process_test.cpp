// The program as a process: one copy per user, and never plain SQLite in it.
#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using namespace kavro;

namespace {

// Runs the built program as a child process and also uses SingleInstance directly, to check who
// may hold the lock, where its file lies and which SQLite library is linked. The helpers prepare
// what a child sees: a private runtime folder, an environment with or without it, and lock files
// lying in the temporary folder. Child runs get an empty working folder, so a copy that gets past
// the lock stays open on a message, and ending or staying tells the outcomes apart.
QString kavroBinary()
{
    return QStringLiteral(KAVRO_TEST_BINARY_DIR "/kavro");
}

// A runtime folder of the user's own, as a login session gives one.
struct RuntimeDir {
    QTemporaryDir dir;
    // Leaves access to the owner alone (0700); a folder open to others is not accepted as a
    // runtime folder, as TheLockFileLivesWithTheUser checks.
    RuntimeDir() { QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    QString path() const { return dir.path(); }
};

QProcessEnvironment envWithRuntime(const QString& runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // An empty argument removes the variable instead of setting it empty, which sends the child to
    // the lock in its working folder.
    if (runtime.isEmpty()) env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    else env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return env;
}

// Another user's lock file in the shared temporary folder, held locked.
struct ForeignTempLock {
    QString path;
    int fd = -1;
    explicit ForeignTempLock(const QString& name) : path(QDir(QDir::tempPath()).filePath(name))
    {
        QFile::remove(path);
        // The lock belongs to this open descriptor, so fd stays open for the object's lifetime and
        // closing it in the destructor releases the lock.
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            // Only root can give a file away; for other users the file stays their own, but still
            // locked.
            if (::getuid() == 0) (void)::fchown(fd, 65534, 65534);  // nobody's
        }
    }
    ~ForeignTempLock()
    {
        if (fd >= 0) ::close(fd);
        QFile::remove(path);
    }
};

}  // namespace

TEST(Process, ASecondInstanceEndsAtOnceWithoutAWindow)
{
    RuntimeDir runtime;
    QTemporaryDir dir;  // no database: a started copy would show the fatal message and wait
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // A destructor puts the variable back because a failing ASSERT returns from the test early.
    struct Restore {
        QByteArray value;
        ~Restore() { qputenv("XDG_RUNTIME_DIR", value); }
    } restore{saved};
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    SingleInstance first(SingleInstance::defaultLockPath(dir.path()));
    ASSERT_EQ(first.lock(), SingleInstance::Result::Locked);
    EXPECT_TRUE(first.path().startsWith(runtime.path()));
    SingleInstance second(SingleInstance::defaultLockPath(dir.path()));
    EXPECT_EQ(second.lock(), SingleInstance::Result::HeldByAnother);

    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The child must see the same runtime folder as this process, or it would work out another
    // lock path and start normally.
    p.setProcessEnvironment(envWithRuntime(runtime.path()));
    p.start(kavroBinary(), {});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(20000)) << "the second copy did not end by itself";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

TEST(Process, OnlyAnotherCopyOfItsOwnStopsTheProgram)
{
    // Locks left in the shared temporary folder by another user, under the
    // names a lock there would have.
    ForeignTempLock byUid(QStringLiteral("kavro-%1.lock").arg(::getuid()));
    ForeignTempLock plain(QStringLiteral("kavro.lock"));
    ASSERT_GE(byUid.fd, 0);
    RuntimeDir runtime;
    struct Case {
        const char* name;
        bool withRuntime;
        bool lockFolderIsAFile;  // the lock cannot be taken at all: said, not a silent end
    };
    for (const Case& c : {Case{"runtime folder", true, false}, Case{"working folder", false, false},
                          Case{"lock that cannot be taken", false, true}}) {
        QTemporaryDir dir;  // no database: a running copy shows a message and waits
        // With no runtime folder the lock goes to .kavro/kavro.lock. A plain file named .kavro
        // keeps that folder from being made, so locking fails instead of finding another holder.
        if (c.lockFolderIsAFile) {
            QFile f(dir.filePath(QStringLiteral(".kavro")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.setProcessEnvironment(envWithRuntime(c.withRuntime ? runtime.path() : QString()));
        p.start(kavroBinary(), {});
        ASSERT_TRUE(p.waitForStarted()) << c.name;
        // Running out of time is the expected result: the program is still up after three seconds.
        // It will not end by itself, so it is killed and waited for before its folder is removed.
        EXPECT_FALSE(p.waitForFinished(3000)) << c.name << ": ended without a word, exit " << p.exitCode();
        p.kill();
        p.waitForFinished(10000);
    }
}

TEST(SingleInstanceLock, TheLockFileLivesWithTheUser)
{
    QTemporaryDir work;
    RuntimeDir runtime;
    QTemporaryDir open;  // anyone may enter: not a runtime folder of the user's own
    QFile::setPermissions(open.path(), QFile::Permissions(0x7777));
    struct Case { QByteArray runtime; QString expected; };
    // A private runtime folder takes the lock file directly; one open to everyone, or none at all,
    // leads to .kavro in the working folder.
    const Case cases[] = {
        {QFile::encodeName(runtime.path()), QDir(runtime.path()).filePath(QStringLiteral("kavro.lock"))},
        {QFile::encodeName(open.path()), QDir(work.path()).filePath(QStringLiteral(".kavro/kavro.lock"))},
        {QByteArray(), QDir(work.path()).filePath(QStringLiteral(".kavro/kavro.lock"))},
    };
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    for (const Case& c : cases) {
        if (c.runtime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
        else qputenv("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(SingleInstance::defaultLockPath(work.path()), c.expected) << c.runtime.constData();
    }
    qputenv("XDG_RUNTIME_DIR", saved);

    SingleInstance inWork(QDir(work.path()).filePath(QStringLiteral(".kavro/kavro.lock")));
    EXPECT_EQ(inWork.lock(), SingleInstance::Result::Locked);  // the folder is made
    // A regular file stands where the lock's parent folder would have to be, so this must give
    // Failed, not HeldByAnother, with the path in the error text.
    QFile blocker(QDir(work.path()).filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    SingleInstance impossible(QDir(work.path()).filePath(QStringLiteral("file/kavro.lock")));
    EXPECT_EQ(impossible.lock(), SingleInstance::Result::Failed);
    EXPECT_TRUE(impossible.error().contains(QStringLiteral("file/kavro.lock"))) << impossible.error().toStdString();
}

TEST(Process, DoesNotLinkPlainSqlite)
{
    QProcess p;
    p.start(QStringLiteral("ldd"), {kavroBinary()});
    ASSERT_TRUE(p.waitForFinished(20000));
    // ldd also lists libraries pulled in by other libraries, so an indirect link to plain SQLite
    // or Qt's SQL module fails here too.
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("libsqlcipher"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("libsqlite3"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Qt6Sql"))) << out.toStdString();
}
