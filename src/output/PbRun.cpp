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
    bool ownFile = false;
    std::unique_ptr<PbJobCanvas> canvas;
};
OpenJob* openJob = nullptr;

// Without a file of the user's, a document gets a new one named after it
// instead of overwriting the last; true when the name was set here.
bool nameOwnFile(QPrinter& printer, const QString& title)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) return false;
    printer.setOutputFileName(PdfFileFor(title));
    return true;
}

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
    if (job->ownFile) PbPrinter().setOutputFileName(QString());
}

int PbJob::pages() { return openJob && openJob->canvas ? openJob->canvas->pages() : 0; }

bool PbPrinterWritesPdf() { return PbPrinter().outputFormat() == QPrinter::PdfFormat; }

QPrinter& PbPrinter()
{
    return ReportPrinter();
}

bool PbChoosePrinter(QWidget* parent)
{
    if (!ChooseReportPrinter(parent)) return false;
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
            openJob->ownFile = nameOwnFile(printer, openJob->title);
            openJob->canvas = std::make_unique<PbJobCanvas>(printer);
        }
        openJob->canvas->beginDocument();
        PB().Run(*openJob->canvas);
        return;
    }
    const bool ownFile = nameOwnFile(printer, QStringLiteral("Kavro印刷"));
    struct Restore {
        QPrinter& p;
        bool own;
        ~Restore() { if (own) p.setOutputFileName(QString()); }
    } restore{printer, ownFile};
    PbPrinterCanvas canvas(printer);
    PB().Run(canvas);
}

void PbEndDoc()
{
    // The printer canvas ends the print job with the document's last page,
    // so nothing is open here; ending again must not start a blank page.
    if (PB().PbDevice) return;  // only PBRun ends a document it is drawing
}

}  // namespace kavro
