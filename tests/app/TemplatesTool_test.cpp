// kavro-templates as a process: options are options (a usage line, and no
// folder made of them), and the one folder it is given gets the templates.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out, errors;
};

ToolRun templates(const QString& dir, const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(KAVRO_TEST_BINARY_DIR "/kavro-templates"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(TemplatesTool, OptionsGiveTheUsageAndMakeNoFolder)
{
    const struct { QStringList args; int exitCode; bool usageOnStdout; } cases[] = {
        {{"--help"}, 0, true},
        {{"-h"}, 0, true},
        {{"--help", "Prt"}, 0, true},
        {{"--bogus"}, 2, false},
        {{"--bogus", "Prt"}, 2, false},
        {{}, 2, false},
        {{"Prt", "Other"}, 2, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const ToolRun r = templates(dir.path(), c.args);
        const QString args = c.args.join(u' ');
        EXPECT_EQ(r.exitCode, c.exitCode) << qPrintable(args);
        const QString usage = c.usageOnStdout ? r.out : r.errors;
        static const QRegularExpression usageLine(QStringLiteral("^Usage: \\S*kavro-templates \\[options\\] folder$"),
                                                  QRegularExpression::MultilineOption);
        EXPECT_TRUE(usage.contains(usageLine)) << qPrintable(args) << ": " << qPrintable(usage);
        EXPECT_TRUE(entries(dir.path()).isEmpty()) << qPrintable(args) << ": " << qPrintable(entries(dir.path()).join(u' '));
    }
}

TEST(TemplatesTool, WritesTheTemplatesIntoTheFolderGiven)
{
    QTemporaryDir dir;
    // After "--" a folder may look like an option.
    for (const QStringList& args : {QStringList{"Prt"}, QStringList{"--", "--help"}}) {
        const ToolRun r = templates(dir.path(), args);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors);
        const QStringList books = QDir(dir.filePath(args.last())).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
        EXPECT_TRUE(books.contains(QStringLiteral("請求一覧表.xlsx"))) << qPrintable(books.join(u' '));
        EXPECT_TRUE(books.contains(QStringLiteral("価格表.xlsx"))) << qPrintable(books.join(u' '));
    }
    EXPECT_EQ(entries(dir.path()), (QStringList{"--help", "Prt"}));
}
