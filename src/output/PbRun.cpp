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

}  // namespace

QPrinter& PbPrinter()
{
    return ReportPrinter();
}

bool PbChoosePrinter(QWidget* parent)
{
    if (!AskReportPrinter(parent, QStringLiteral("Kavro印刷"))) return false;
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
    // Each document is a job of its own: a PDF file is written once, the
    // next document gets a new one instead of overwriting it.
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    if (pdf && printer.outputFileName().isEmpty()) printer.setOutputFileName(PdfFileFor(QStringLiteral("Kavro印刷")));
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
    if (PB().PbDevice) return;  // only PBRun ends a document it is drawing
}

}  // namespace kavro
