// The data files of the installation (the font aliases and the LibreOffice
// profile) are found from where the program is: beside it, in the folder
// above it, or under the share folder of its install prefix; never through
// an environment variable.
#include "output/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

const QString kAliases = QStringLiteral("fontconfig/65-kavro-ms-ja-aliases.conf");

// Writes root/<path> with the path as its content, to tell the copies apart.
void put(const QTemporaryDir& root, const QString& path)
{
    const QString f = root.filePath(path);
    QDir().mkpath(QFileInfo(f).absolutePath());
    QFile out(f);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(path.toUtf8());
}

QString found(const QTemporaryDir& root, const QString& programFolder)
{
    QDir().mkpath(root.filePath(programFolder));
    const QString f = KavroDataFileOf(root.filePath(programFolder), kAliases);
    if (f.isEmpty()) return QStringLiteral("(none)");
    return QDir(root.path()).relativeFilePath(f);
}

}  // namespace

TEST(DataFiles, FoundBesideTheProgramOrUnderItsPrefix)
{
    const struct { std::vector<const char*> files; const char* program; const char* found; } cases[] = {
        {{"build/data/"}, "build", "build/data/"},                 // the build tree
        {{"build/data/"}, "build/tests", "build/data/"},           // a test of the build tree
        {{"usr/share/kavro/data/"}, "usr/bin", "usr/share/kavro/data/"},  // installed
        {{"usr/share/kavro/data/", "usr/bin/data/"}, "usr/bin", "usr/bin/data/"},  // beside wins
        {{"usr/share/kavro/data/"}, "usr/lib/kavro/bin", "(none)"},
        {{"other/data/"}, "build", "(none)"},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        for (const char* f : c.files) put(root, QString::fromUtf8(f) + kAliases);
        const QString want = QString::fromUtf8(c.found) == QStringLiteral("(none)")
                                 ? QStringLiteral("(none)")
                                 : QString::fromUtf8(c.found) + kAliases;
        EXPECT_EQ(found(root, QString::fromUtf8(c.program)), want) << c.program;
    }
}

TEST(DataFiles, NoEnvironmentVariableNamesThem)
{
    QTemporaryDir elsewhere, program;
    put(elsewhere, QStringLiteral("data/") + kAliases);
    for (const char* var : {"KAVRO_SOURCE_DIR", "KAVRO_BINARY_DIR", "KAVRO_DATA_DIR", "XDG_DATA_HOME"})
        qputenv(var, elsewhere.path().toUtf8());
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    EXPECT_EQ(KavroDataFileOf(program.path(), kAliases), QString());
    // This test program of the build tree finds the build's own copies.
    for (const QString& f : {kAliases, QStringLiteral("lo-profile/registrymodifications.xcu")}) {
        const QString path = KavroDataFile(f);
        EXPECT_TRUE(path.endsWith(QStringLiteral("/data/") + f)) << qPrintable(path);
        EXPECT_FALSE(path.startsWith(elsewhere.path())) << qPrintable(path);
    }
    for (const char* var : {"KAVRO_SOURCE_DIR", "KAVRO_BINARY_DIR", "KAVRO_DATA_DIR", "XDG_DATA_HOME"}) qunsetenv(var);
    QDir::setCurrent(cwd);
}
