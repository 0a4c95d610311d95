// The spreadsheet road: the customer list of 200 pages in print mode, from
// the database to the PDF the printer writes, in seconds a page; beside it
// LibreOffice alone converting the same 200 filled pages in one call. A
// one-page list shows what a short job costs.
#include "BenchFixture.h"
#include "BenchSupport.h"

#include "master/DealList.h"
#include "output/LibreOffice.h"
#include "output/PageOutput.h"
#include "output/ReportPrinter.h"
#include "shell/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>

using namespace kavro;
using namespace kavro::bench;

namespace {

// The desktop output, keeping a copy of the job's pages for the raw run.
class KeepingDesktopOutput : public PageOutput {
public:
    explicit KeepingDesktopOutput(QString keep) : keep_(std::move(keep)) { old_ = SetPageOutput(this); }
    ~KeepingDesktopOutput() override { SetPageOutput(old_); }
    void output(const QStringList& pages, bool preview, const QString& title) override
    {
        if (!keep_.isEmpty()) {
            QDir().mkpath(keep_);
            for (const QString& p : pages) QFile::copy(p, QDir(keep_).filePath(QFileInfo(p).fileName()));
            kept = pages.size();
        }
        DesktopPageOutput().output(pages, preview, title);
    }
    int kept = 0;

private:
    QString keep_;
    PageOutput* old_ = nullptr;
};

void copyTemplates(const QString& to)
{
    const QString from = QStringLiteral(KAVRO_BENCH_BINARY_DIR "/Prt");
    QDir().mkpath(to);
    QDirIterator it(from, {QStringLiteral("*.xlsx")}, QDir::Files);
    while (it.hasNext()) {
        const QString src = it.next();
        QFile::copy(src, QDir(to).filePath(QFileInfo(src).fileName()));
    }
}

// One soffice call over every file, with a fresh profile of its own and
// the same recalculation setting as ours.
bool rawConvert(const QStringList& files, const QString& outDir)
{
    QTemporaryDir profile;
    QDir(profile.path()).mkpath(QStringLiteral("user"));
    QFile::copy(KavroDataFile(QStringLiteral("lo-profile/registrymodifications.xcu")),
                profile.filePath(QStringLiteral("user/registrymodifications.xcu")));
    QStringList args{QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                     QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                     QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), outDir};
    args << files;
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("soffice")), args);
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!LibreOfficeAvailable()) {
        std::fprintf(stderr, "report_bench: soffice is not installed\n");
        return 1;
    }
    constexpr int Pages = 200;
    BenchFolder folder;
    FixtureSpec size;
    // 57 customers a page; the last page is not full, so no page of its own
    // is left for the totals line.
    size.customers = Pages * (DealList::PageRows - 1) - 1;
    size.readingMonth = 0;
    BuildFixture(folder.db(), size);
    copyTemplates(QDir(folder.dir()).filePath(QStringLiteral("Prt")));
    QDir::setCurrent(folder.dir());

    PreviewMode = false;
    QPrinter& printer = ReportPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QDir(folder.dir()).filePath(QStringLiteral("list.pdf"));
    const QString keep = QDir(folder.dir()).filePath(QStringLiteral("pages"));

    int pages = 0;
    const double ours = Seconds([&] {
        KeepingDesktopOutput out(keep);
        printer.setOutputFileName(pdf);
        DealList(QString(), QString(), QString()).MakeList(folder.db());
        pages = out.kept;
    });
    if (pages != Pages || QFileInfo(pdf).size() <= 0) {
        std::fprintf(stderr, "report_bench: %d pages, expected %d\n", pages, Pages);
        return 1;
    }
    Report(QStringLiteral("report.customer_list_200_pages_print"), ours / Pages, QStringLiteral("s/page"));

    QStringList files;
    for (const QString& f : QDir(keep).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name))
        files << QDir(keep).filePath(f);
    const QString rawOut = QDir(folder.dir()).filePath(QStringLiteral("raw"));
    QDir().mkpath(rawOut);
    bool rawOk = false;
    const double raw = Seconds([&] { rawOk = rawConvert(files, rawOut); });
    if (!rawOk) {
        std::fprintf(stderr, "report_bench: the raw conversion failed\n");
        return 1;
    }
    Report(QStringLiteral("raw.libreoffice_one_call_200_pages"), raw / Pages, QStringLiteral("s/page"));

    // Our conversion of the same pages alone: the runs side by side and the join.
    const QString ourOut = QDir(folder.dir()).filePath(QStringLiteral("ours"));
    QDir().mkpath(ourOut);
    const double converted = Seconds([&] { JobToPdf(files, ourOut); });
    Report(QStringLiteral("report.conversion_200_pages"), converted / Pages, QStringLiteral("s/page"));

    // A one-page list: the cost of a short job.
    const double one = Seconds([&] {
        KeepingDesktopOutput out{QString()};
        printer.setOutputFileName(pdf);
        DealList(QStringLiteral("1"), QStringLiteral("10"), QString()).MakeList(folder.db());
    });
    Report(QStringLiteral("report.customer_list_1_page_print"), one, QStringLiteral("s"));
    return 0;
}
