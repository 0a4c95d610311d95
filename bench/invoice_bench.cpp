// Invoices of a month: 1,000 print-engine invoices into one PDF (read,
// laid out, interpreted and drawn), beside the same pages drawn straight
// with QPainter; and 100 spreadsheet invoices to PDF, beside one
// LibreOffice run converting the same sheets.
#include "BenchFixture.h"
#include "BenchSupport.h"

#include "output/EX.h"
#include "output/PB.h"
#include "output/PageOutput.h"
#include "output/ReportPrinter.h"
#include "reports/ExcelSeikyu.h"
#include "reports/PrtSeikyu.h"
#include "shell/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace kavro;
using namespace kavro::bench;

namespace {

constexpr int kEngineInvoices = 1000;
constexpr int kSheetInvoices = 100;
constexpr int kYear = 2026, kMonth = 11;

// The totals rows the billing run would have written.
void addTotals(Database& db, int customers)
{
    // The amounts follow from the fixture: 11,900 for the reading plus three slip lines of 1,000
    // make 14,900, and the 5,000 carried over are matched by 5,000 received. The fixture's own
    // balanceDue stays 0, so each customer has a single totals row for the month.
    Transaction t(db);
    Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO TtoD (Deal,Nendo,Getudo,ZenkaiGaku,GGaku,UGaku,Gaku,NGaku,SyokiFlg) VALUES (?,?,?,?,?,?,?,?,0)"));
    for (int c = 1; c <= customers; ++c) {
        ins.bindAll({c, kYear, kMonth, Currency::fromYen(5000), Currency::fromYen(11900), Currency::fromYen(3000),
                     Currency::fromYen(14900), Currency::fromYen(5000)});
        ins.exec();
        ins.reset();
    }
    t.commit();
}

// The tag lines of the pages drawn with QPainter and nothing else: the
// font and size lines set the font, each FREE line is one text.
int paintDirect(const std::vector<QStringList>& pages, const QString& file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Puts the origin at the corner of the paper instead of the printable area, since the tag
    // positions count from there.
    printer.setFullPage(true);
    QPainter p(&printer);
    // Tag positions are in twips, 1440 to the inch. At 1200 dots per inch, for example, x = 1440
    // becomes 1200.
    const double k = printer.logicalDpiX() / 1440.0;
    QFont font(QStringLiteral("ＭＳ 明朝"));
    bool first = true;
    for (const QStringList& page : pages) {
        // A new page is started before each page but the first, so the PDF gets no blank page at
        // either end.
        if (!first) printer.newPage();
        first = false;
        for (const QString& line : page) {
            if (line.startsWith(QLatin1String("<FONT>"))) {
                font.setFamily(line.mid(6));
            } else if (line.startsWith(QLatin1String("<SIZE>"))) {
                font.setPointSizeF(line.mid(6).toDouble());
            } else if (line.startsWith(QLatin1String("<FREE>"))) {
                const QString arg = line.mid(6);
                const int x = arg.section(u',', 0, 0).toInt(), y = arg.section(u',', 1, 1).toInt();
                p.setFont(font);
                // The metrics are taken for the printer, not the screen, so the ascent is in the
                // same units as the scaled position.
                const QFontMetricsF fm(font, &printer);
                // The tag gives the top of the text while drawText expects the baseline, hence the
                // added ascent. Everything from the third field on is text, so commas in it
                // survive: 1440,2400,1,234円 draws 1,234円.
                p.drawText(QPointF(x * k, y * k + fm.ascent()), arg.section(u',', 2));
            }
        }
    }
    p.end();
    return static_cast<int>(pages.size());
}

// Keeps the pages of a spreadsheet job as files, for the bare conversion.
class KeepPages : public PageOutput {
public:
    // Takes over the page output for the lifetime of the object; the destructor hands it back to
    // the previous one.
    explicit KeepPages(QString dir) : dir_(std::move(dir)) { old_ = SetPageOutput(this); }
    ~KeepPages() override { SetPageOutput(old_); }
    void output(const QStringList& pages, bool, const QString&) override
    {
        for (const QString& p : pages) {
            const QString to = QDir(dir_).filePath(QFileInfo(p).fileName());
            QFile::copy(p, to);
            // The list keeps the order of the pages and later becomes the file arguments of the
            // conversion.
            kept << to;
        }
    }
    QStringList kept;

private:
    QString dir_;
    PageOutput* old_ = nullptr;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BenchFolder folder;
    FixtureSpec spec;
    spec.customers = kEngineInvoices;
    spec.year = kYear;
    spec.month = kMonth;
    spec.readingsOfMonth = true;
    spec.slipLinesPerCustomer = 3;
    BuildFixture(folder.db(), spec);
    addTotals(folder.db(), kEngineInvoices);
    Database& db = folder.db();
    PreviewMode = false;

    // Print-engine invoices: the whole run into one PDF.
    std::vector<std::int32_t> codes;
    for (int c = 1; c <= kEngineInvoices; ++c) codes.push_back(c);
    // This is the engine's own printer, held by reference, so the format, paper and file names set
    // here apply to the invoices printed below.
    QPrinter& printer = PbPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    PbSetPrinterChosen(true);
    const QString runPdf = QDir(folder.dir()).filePath(QStringLiteral("invoices.pdf"));
    const double engine = Seconds(
        [&] {
            printer.setOutputFileName(runPdf);
            PrtSeikyuAll(db, codes, kYear, kMonth, QDate(2026, 12, 1));
        },
        3);
    Report(QStringLiteral("printengine_invoices_1000_one_pdf"), engine, QStringLiteral("s"));
    // Seconds for the whole run divided by the invoices, then times 1000 for milliseconds: a run
    // of 2.5 s gives 2.5 ms each.
    Report(QStringLiteral("printengine_invoice_per_page"), engine / kEngineInvoices * 1000, QStringLiteral("ms"));

    std::vector<QStringList> pages;
    // The pages are read and laid out before the clock starts, so the direct figure covers drawing
    // alone while the engine's covers the whole path. The dereference needs an invoice for every
    // code; the fixture and the totals rows both cover 1 to 1,000.
    for (std::int32_t c : codes)
        for (QStringList& p : PrtSeikyuPages(*ReadPrtSeikyu(db, c, kYear, kMonth), QDate(2026, 12, 1))) pages.push_back(p);
    const QString directPdf = QDir(folder.dir()).filePath(QStringLiteral("direct.pdf"));
    const double direct = Seconds([&] { paintDirect(pages, directPdf); }, 3);
    Report(QStringLiteral("qpainter_same_pages_1000_one_pdf"), direct, QStringLiteral("s"));

    // For comparison: each invoice its own PDF file, as without the job.
    const double perFile = Seconds(
        [&] {
            // A hundred invoices are enough for a figure per page; each one opens and finishes a
            // PDF of its own.
            for (int c = 1; c <= 100; ++c) {
                printer.setOutputFileName(QDir(folder.dir()).filePath(QStringLiteral("one-%1.pdf").arg(c)));
                PrtSeikyu(db, c, kYear, kMonth, QDate(2026, 12, 1));
            }
        },
        1);
    Report(QStringLiteral("printengine_invoice_own_pdf_per_page"), perFile / 100 * 1000, QStringLiteral("ms"));
    printer.setOutputFileName(QString());

    // Spreadsheet invoices: 100 one-page invoices, one job, one PDF.
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../kavro-templates"));
    const QString old = QDir::currentPath();
    // Relative paths now lead to the scratch folder, where the templates are written to Prt. The
    // old directory is restored before the folder is deleted.
    QDir::setCurrent(folder.dir());
    // The tool names each template it writes; that is not a figure.
    QProcess templates;
    templates.setStandardOutputFile(QProcess::nullDevice());
    templates.start(tool, {QDir(folder.dir()).filePath(QStringLiteral("Prt"))});
    // A tool that did not start, ran longer than two minutes, crashed or returned an error all end
    // here, before any spreadsheet is timed.
    if (!templates.waitForFinished(120000) || templates.exitStatus() != QProcess::NormalExit
        || templates.exitCode() != 0) {
        std::fprintf(stderr, "cannot write the templates with %s\n", qPrintable(tool));
        return 1;
    }
    // Takes the first 100 codes, so kSheetInvoices must not exceed kEngineInvoices.
    std::vector<std::int32_t> sheetCodes(codes.begin(), codes.begin() + kSheetInvoices);
    ReportPrinter().setOutputFormat(QPrinter::PdfFormat);
    ReportPrinter().setOutputFileName(QDir(folder.dir()).filePath(QStringLiteral("sheets.pdf")));
    const double sheets = Seconds([&] { ExcelSeikyuAll(db, sheetCodes, kYear, kMonth); }, 1);
    Report(QStringLiteral("spreadsheet_invoices_100_to_pdf"), sheets, QStringLiteral("s"));
    Report(QStringLiteral("spreadsheet_invoice_per_page"), sheets / kSheetInvoices, QStringLiteral("s"));

    QTemporaryDir keep;
    QStringList kept;
    {
        // Runs the job once more, untimed, only to collect its sheets. The list is copied out
        // before the block ends and the object goes away.
        KeepPages out(keep.path());
        ExcelSeikyuAll(db, sheetCodes, kYear, kMonth);
        kept = out.kept;
    }
    QTemporaryDir profile, pdfs;
    // A profile of its own keeps this run apart from a LibreOffice already open for the user. As
    // the profile starts empty, setting it up is part of the measured time.
    QStringList args{QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
                     QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), pdfs.path()};
    args << kept;
    const double bare = Seconds(
        [&] {
            QProcess lo;
            lo.start(QStringLiteral("soffice"), args);
            // Waits up to ten minutes, because the default of 30 seconds could end the measurement
            // before a long conversion is done.
            lo.waitForFinished(600000);
        },
        1);
    Report(QStringLiteral("libreoffice_same_100_sheets_one_run"), bare, QStringLiteral("s"));
    Report(QStringLiteral("libreoffice_same_sheet_per_page"), bare / kSheetInvoices, QStringLiteral("s"));
    QDir::setCurrent(old);
    return 0;
}
