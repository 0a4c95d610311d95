// The program as a process: one copy per user, and never plain SQLite in it.
#include "platform/SingleInstance.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

QString kavroBinary()
{
    return QStringLiteral(KAVRO_TEST_BINARY_DIR "/kavro");
}

}  // namespace

TEST(Process, ASecondInstanceEndsAtOnceWithoutAWindow)
{
    SingleInstance first;
    ASSERT_TRUE(first.tryLock());
    SingleInstance second;
    EXPECT_FALSE(second.tryLock());

    QTemporaryDir dir;  // no database: a started copy would show the fatal message and wait
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(kavroBinary(), {});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(20000)) << "the second copy did not end by itself";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

TEST(Process, DoesNotLinkPlainSqlite)
{
    QProcess p;
    p.start(QStringLiteral("ldd"), {kavroBinary()});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("libsqlcipher"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("libsqlite3"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Qt6Sql"))) << out.toStdString();
}
