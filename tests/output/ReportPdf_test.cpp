// A real run: the customer list template from the template tool, filled
// over two pages, turned into one PDF by one LibreOffice run.
#include "SheetFixture.h"

#include "output/EX.h"
#include "output/LibreOffice.h"
#include "output/OutputError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace kavro;
using kavro::test::MakeTemplates;
using kavro::test::PdfOutput;
using kavro::test::PdfText;

namespace {

class CustomerListScreen : public ReportScreen {
public:
    void ClrDetail() override { XlsSetCell(QStringLiteral("A4:G61"), QString()); }
    void PrintOutHead(std::int16_t) override {}
    void PrintOutDetail(Recordset& rs, std::int16_t row) override
    {
        const QString r = QString::number(row);
        XlsSetCell(QStringLiteral("A") + r, rs.value(QStringLiteral("Code")).toString());
        XlsSetCell(QStringLiteral("B") + r, QStringLiteral("ﾔﾏﾀﾞｼｮｳﾃﾝ"));
        XlsSetCell(QStringLiteral("C") + r, rs.value(QStringLiteral("Namae")).toString());
        XlsSetCell(QStringLiteral("D") + r, QStringLiteral("321-0%1").arg(row, 3, 10, QLatin1Char('0')));
        XlsSetCell(QStringLiteral("E") + r, QStringLiteral("栃木県宇都宮市本町%1丁目2番3号").arg(row));
        XlsSetCell(QStringLiteral("F") + r, QStringLiteral("9900-%1").arg(row, 3, 10, QLatin1Char('0')));
        XlsSetCell(QStringLiteral("G") + r, rs.value(QStringLiteral("Koza")).toString());
    }
    void PrintOutDetailGokei(std::int16_t, std::int16_t, std::int16_t) override {}
};

}  // namespace

TEST(ReportPdf, CustomerListOverTwoPages)
{
    if (!LibreOfficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    kavro::test::TemplateFolder folder;
    ASSERT_TRUE(MakeTemplates(folder));
    const QString tpl = folder.prt(QStringLiteral("取引先一覧"));
    const QByteArray before = kavro::test::FileSha1(tpl);

    MemoryRecordset rs({QStringLiteral("Code"), QStringLiteral("Namae"), QStringLiteral("Koza")});
    for (int i = 1; i <= 60; ++i)
        rs.addRow({Value(1000 + i), QStringLiteral("山田商店%1号").arg(i), QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'))});
    PdfOutput out;
    CustomerListScreen screen;
    ASSERT_TRUE(RunPagedReport(QStringLiteral("取引先一覧"), 58, 3, screen, rs));
    ASSERT_FALSE(out.pdf().isEmpty());

    const QString p1 = PdfText(out.pdf(), 1), p2 = PdfText(out.pdf(), 2);
    EXPECT_TRUE(PdfText(out.pdf(), 3).isEmpty());
    QString squeezed = p1;
    squeezed.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(squeezed.contains(QStringLiteral("取引先一覧"))) << qPrintable(p1);
    EXPECT_TRUE(squeezed.contains(QStringLiteral("コードフリガナ取引先名"))) << qPrintable(p1);
    EXPECT_TRUE(p1.contains(QStringLiteral("山田商店1号")));
    EXPECT_TRUE(p1.contains(QStringLiteral("山田商店57号")));
    EXPECT_TRUE(p1.contains(QStringLiteral("0000057")));  // the account column is text: zeros kept
    EXPECT_FALSE(p1.contains(QStringLiteral("山田商店58号")));
    EXPECT_TRUE(p2.contains(QStringLiteral("1058")));
    EXPECT_TRUE(p2.contains(QStringLiteral("山田商店60号"))) << qPrintable(p2);
    EXPECT_FALSE(p2.contains(QStringLiteral("山田商店57号")));  // cleared before page 2
    EXPECT_EQ(kavro::test::FileSha1(tpl), before);

    const QString keep = qEnvironmentVariable("KAVRO_KEEP_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(out.pdf(), keep);
    }
}

// The list broken off on page 2 by a failing callback: page 1, full before
// the failure, is converted and printed; the half-filled page 2 is not.
TEST(ReportPdf, ACustomerListBrokenOffPrintsThePagesFilledBefore)
{
    if (!LibreOfficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    struct BrokenOff : CustomerListScreen {
        void PrintOutDetail(Recordset& rs, std::int16_t row) override
        {
            if (rs.value(QStringLiteral("Code")).toInt() == 1060) throw OutputError(QStringLiteral("読めない行"));
            CustomerListScreen::PrintOutDetail(rs, row);
        }
    };
    kavro::test::TemplateFolder folder;
    ASSERT_TRUE(MakeTemplates(folder));
    MemoryRecordset rs({QStringLiteral("Code"), QStringLiteral("Namae"), QStringLiteral("Koza")});
    for (int i = 1; i <= 70; ++i)
        rs.addRow({Value(1000 + i), QStringLiteral("山田商店%1号").arg(i), QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'))});
    PdfOutput out;
    BrokenOff screen;
    EXPECT_THROW(RunPagedReport(QStringLiteral("取引先一覧"), 58, 3, screen, rs), OutputError);
    ASSERT_EQ(out.pdfs.size(), 1);
    const QString p1 = PdfText(out.pdf(), 1);
    EXPECT_TRUE(p1.contains(QStringLiteral("山田商店1号"))) << qPrintable(p1);
    EXPECT_TRUE(p1.contains(QStringLiteral("山田商店57号")));
    EXPECT_TRUE(PdfText(out.pdf(), 2).isEmpty());
    EXPECT_FALSE(PdfText(out.pdf()).contains(QStringLiteral("山田商店58号")));

    const QString keep = qEnvironmentVariable("KAVRO_KEEP_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(out.pdf(), keep);
    }
}

TEST(ReportPdf, AFailedConversionIsAnError)
{
    if (!LibreOfficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.xlsx"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK not really");
    f.close();
    // soffice itself exits 0 here; the missing PDF decides.
    EXPECT_THROW(ConvertToPdf({junk}, dir.path()), OutputError);
    EXPECT_THROW(ConvertToPdf({dir.filePath(QStringLiteral("a/x.xlsx")), dir.filePath(QStringLiteral("b/x.xlsx"))}, dir.path()),
                 OutputError);
}

TEST(ReportPdf, ALongJobIsSplitAcrossTheCoresAndAShortOneIsNot)
{
    struct Case { int pages, cores, processes; };
    for (const Case& c : {Case{1, 8, 1}, Case{11, 8, 1}, Case{24, 8, 2}, Case{200, 8, 8}, Case{200, 15, 15},
                          Case{1200, 8, 8}, Case{200, 1, 1}, Case{200, 0, 1}})
        EXPECT_EQ(ConversionProcesses(c.pages, c.cores), c.processes) << c.pages << " pages, " << c.cores << " cores";
    // The old fixed three minutes stopped a report of some 1,200 pages.
    EXPECT_GT(ConversionTimeoutMs(1200), 1200 * 1000);
    EXPECT_GT(ConversionTimeoutMs(1200), ConversionTimeoutMs(150));
    EXPECT_GE(ConversionTimeoutMs(1), 60000);
}

namespace {

// Nine one-page workbooks in `dir`, "頁1番" to "頁9番".
QStringList ninePages(const QTemporaryDir& dir)
{
    QStringList pages;
    for (int i = 1; i <= 9; ++i) {
        const QString file = dir.filePath(QStringLiteral("page-%1.xlsx").arg(i, 5, 10, QLatin1Char('0')));
        lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        worksheet_write_string(ws, 0, 0, QStringLiteral("頁%1番").arg(i).toUtf8().constData(), nullptr);
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        pages << file;
    }
    return pages;
}

// The temporary folder where the conversion makes its profiles, watched:
// what is left in it, and any process still running on one of them.
class WatchedTemp {
public:
    WatchedTemp() : env_("TMPDIR", dir_.path()) {}
    std::string leftOver() const
    {
        QStringList left = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QProcess pgrep;
        pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), dir_.path()});
        pgrep.waitForFinished(10000);
        if (pgrep.exitCode() == 0) left << QStringLiteral("process ") + QString::fromLocal8Bit(pgrep.readAllStandardOutput()).trimmed();
        return left.join(u' ').toStdString();
    }

private:
    QTemporaryDir dir_;
    test::ScopedEnv env_;
};

// A shell script run in place of soffice: it logs each call, finds the
// output folder and the workbooks in its arguments, and then does what
// `body` says; `convert` writes a small PDF for each workbook.
class FakeSoffice {
public:
    explicit FakeSoffice(const QString& body)
    {
        QFile f(dir_.filePath(QStringLiteral("soffice")));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\nulimit -c 0\necho call >> '%1'\ncalls=$(wc -l < '%1')\n"
                               "prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && outdir=$a; prev=$a; done\n"
                               "convert() { for a in \"$@\"; do case $a in *.xlsx) "
                               "printf '%%PDF-1.4\\n' > \"$outdir/$(basename \"$a\" .xlsx).pdf\";; esac; done; }\n%2\n")
                    .arg(log(), body)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetSofficeForTest(f.fileName());
    }
    ~FakeSoffice() { SetSofficeForTest(QString()); }
    int calls() const
    {
        QFile f(log());
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

private:
    QString log() const { return dir_.filePath(QStringLiteral("calls")); }
    QTemporaryDir dir_;
};

}  // namespace

TEST(ReportPdf, AFailingOrLateRunIsAnErrorAndLeavesNoProfileOrProcess)
{
    QTemporaryDir dir;
    QStringList pages = ninePages(dir);

    // The seventh page cannot be read: its run fails, the others do not.
    if (LibreOfficeAvailable()) {
        WatchedTemp tmp;
        QFile junk(pages[6]);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        junk.write("PK not really");
        junk.close();
        try {
            ConvertToPdf(pages, dir.path(), -1, 3);
            ADD_FAILURE() << "a failed run went unreported";
        } catch (const OutputError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("page-00007"))) << e.message().toStdString();
        }
        EXPECT_EQ(tmp.leftOver(), "");
    }

    // A time limit passed, by runs that never end whatever the machine,
    // each with a child that outlives it as soffice.bin does: every run is
    // ended with its children, and its profile removed.
    FakeSoffice never(QStringLiteral("sh -c 'while :; do sleep 1; done' soffice.bin \"$@\" &\nwait"));
    WatchedTemp tmp;
    pages = ninePages(dir);
    try {
        ConvertToPdf(pages, dir.path(), 1000, 3);
        ADD_FAILURE() << "a conversion past its time limit went unreported";
    } catch (const OutputError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("時間内に終わりませんでした"))) << e.message().toStdString();
    }
    EXPECT_EQ(never.calls(), 3);
    EXPECT_EQ(tmp.leftOver(), "");
}

// A run that LibreOffice itself aborts (killed by a signal, or soffice
// passing on the signal of soffice.bin as 128 + its number) is tried once
// more on a new profile; an input it cannot read, or an error exit, is not.
TEST(ReportPdf, ARunThatLibreOfficeAbortsIsTriedOnceMore)
{
    struct Case {
        const char* name;
        const char* body;
        int calls;
        const char* error;  // part of the message; null: the job converts
    };
    const Case cases[] = {
        {"aborted once", "[ \"$calls\" -eq 1 ] && kill -ABRT $$\nconvert \"$@\"", 2, nullptr},
        {"soffice.bin aborted once", "[ \"$calls\" -eq 1 ] && exit 134\nconvert \"$@\"", 2, nullptr},
        {"aborted every time", "kill -ABRT $$", 2, "LibreOffice が異常終了しました (page-00001.xlsx)"},
        {"an unreadable input", "exit 0", 1, "PDF に変換できませんでした (page-00001.pdf)"},
        {"an error exit", "convert \"$@\"\nexit 1", 1, "LibreOffice がエラーで終了しました"},
    };
    QTemporaryDir dir;
    const QStringList pages = ninePages(dir).mid(0, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSoffice soffice(QString::fromUtf8(c.body));
        WatchedTemp tmp;
        try {
            const QStringList pdfs = ConvertToPdf(pages, dir.path(), -1, 1);
            EXPECT_EQ(c.error, nullptr);
            EXPECT_EQ(pdfs.size(), 2);
            for (const QString& pdf : pdfs) EXPECT_GT(QFileInfo(pdf).size(), 0) << pdf.toStdString();
        } catch (const OutputError& e) {
            ASSERT_NE(c.error, nullptr) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.error))) << e.message().toStdString();
        }
        EXPECT_EQ(soffice.calls(), c.calls);
        EXPECT_EQ(tmp.leftOver(), "");
    }
}

TEST(ReportPdf, ChunksConvertedSideBySideAreJoinedInOrder)
{
    if (!LibreOfficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    QTemporaryDir dir;
    const QStringList pages = ninePages(dir);
    const QStringList pdfs = ConvertToPdf(pages, dir.path(), -1, 4);
    ASSERT_EQ(pdfs.size(), 9);
    const QString job = dir.filePath(QStringLiteral("job.pdf"));
    JoinPdf(pdfs, job);
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(kavro::test::PdfText(job, i).contains(QStringLiteral("頁%1番").arg(i))) << "page " << i;
}
