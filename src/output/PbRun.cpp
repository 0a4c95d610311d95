// Where a document goes: the preview form or the program's printer.
#include "output/FM.h"
#include "output/PB.h"
#include "output/PbQtCanvas.h"
#include "output/ReportPrinter.h"
#include "shell/SharedState.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <memory>

namespace kavro {

namespace {

bool printerChosen = false;

// The job the documents of a PbJob go into.
struct OpenJob {
    int depth = 0;
    QString title;
    bool pdf = false;
    std::unique_ptr<PbJobCanvas> canvas;
};
OpenJob* openJob = nullptr;

}  // namespace

PbJob::PbJob(const QString& title)
{
    if (openJob) {
        ++openJob->depth;
        return;
    }
    openJob = new OpenJob;
    openJob->depth = 1;
    openJob->title = title;
}

PbJob::~PbJob()
{
    if (--openJob->depth > 0) return;
    std::unique_ptr<OpenJob> job(openJob);
    openJob = nullptr;
    if (!job->canvas) return;
    job->canvas->finish();
    // The file is this job's; the next one gets its own.
    if (job->pdf) PbPrinter().setOutputFileName(QString());
}

int PbJob::pages() { return openJob && openJob->canvas ? openJob->canvas->pages() : 0; }

bool PbPrinterWritesPdf() { return PbPrinter().outputFormat() == QPrinter::PdfFormat; }

QPrinter& PbPrinter()
{
    return ReportPrinter();
}

bool PbChoosePrinter(QWidget* parent, const QString& title)
{
    if (!AskReportPrinter(parent, title)) return false;
    printerChosen = true;
    return true;
}

void PbSetPrinterChosen(bool chosen)
{
    printerChosen = chosen;
}

void PBRun()
{
    if (PreviewMode) {
        FM form;
        form.show();
        form.clearDrawing();
        PbPreviewCanvas canvas(form);
        PB().Run(canvas);
        return;
    }
    if (!printerChosen && !PbChoosePrinter())
        throw PbError(32755, QStringLiteral("印刷が取り消されました。"));
    QPrinter& printer = PbPrinter();
    if (openJob) {
        if (!openJob->canvas) {
            // The job's one file: the one the dialog named, or a new one
            // named after the job.
            openJob->pdf = printer.outputFormat() == QPrinter::PdfFormat;
            if (openJob->pdf && printer.outputFileName().isEmpty())
                printer.setOutputFileName(PdfFileFor(openJob->title));
            // The queue shows the job by this name; the printer is shared
            // with the spreadsheet reports, whose name it would keep.
            printer.setDocName(openJob->title);
            openJob->canvas = std::make_unique<PbJobCanvas>(printer);
        }
        openJob->canvas->beginDocument();
        PB().Run(*openJob->canvas);
        return;
    }
    // Each document is a job of its own: a PDF file is written once, the
    // next document gets a new one instead of overwriting it.
    const QString title = QStringLiteral("Kavro印刷");
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    if (pdf && printer.outputFileName().isEmpty()) printer.setOutputFileName(PdfFileFor(title));
    printer.setDocName(title);
    struct Restore {
        QPrinter& p;
        bool pdf;
        ~Restore() { if (pdf) p.setOutputFileName(QString()); }
    } restore{printer, pdf};
    PbPrinterCanvas canvas(printer);
    PB().Run(canvas);
}

void PbEndDoc()
{
    // The printer canvas ends the print job with the document's last page,
    // so nothing is open here; ending again must not start a blank page.
}

}  // namespace kavro
