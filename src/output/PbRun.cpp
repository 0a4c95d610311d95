// Where a document goes: the preview form or the program's printer.
#include "output/FM.h"
#include "output/PB.h"
#include "output/PbQtCanvas.h"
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
QString pdfBase;    // the file the user chose when printing goes to PDF
int pdfDocuments = 0;

std::unique_ptr<QPrinter>& printerSlot()
{
    static std::unique_ptr<QPrinter> p;
    return p;
}

}  // namespace

QPrinter& PbPrinter()
{
    auto& p = printerSlot();
    if (!p) {
        p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setFullPage(true);
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            // No printer on this machine: the documents become PDF files.
            p->setOutputFormat(QPrinter::PdfFormat);
            QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (dir.isEmpty()) dir = QDir::homePath();
            p->setOutputFileName(QDir(dir).filePath(QStringLiteral("Kavro印刷.pdf")));
        }
    }
    return *p;
}

bool PbChoosePrinter(QWidget* parent)
{
    QPrintDialog dlg(&PbPrinter(), parent);
    if (dlg.exec() != QDialog::Accepted) return false;
    printerChosen = true;
    pdfBase.clear();
    pdfDocuments = 0;
    return true;
}

void PbSetPrinterChosen(bool chosen)
{
    printerChosen = chosen;
    pdfBase.clear();
    pdfDocuments = 0;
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
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // One file per document: the second and later documents of the
        // session are numbered instead of overwriting the first.
        if (pdfBase.isEmpty()) pdfBase = printer.outputFileName();
        ++pdfDocuments;
        if (pdfDocuments > 1) {
            const QFileInfo fi(pdfBase);
            printer.setOutputFileName(fi.dir().filePath(
                QStringLiteral("%1-%2.%3").arg(fi.completeBaseName()).arg(pdfDocuments).arg(fi.suffix())));
        }
    }
    PbPrinterCanvas canvas(printer);
    PB().Run(canvas);
}

}  // namespace kavro
