#include "output/ReportPrinter.h"

#include "output/OutputError.h"
#include "platform/PrivateFile.h"
#include "shell/SharedState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <memory>
#include <poppler-qt6.h>

namespace kavro {

QPrinter& ReportPrinter()
{
    static std::unique_ptr<QPrinter> printer;
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setFullPage(true);
        if (QPrinterInfo::availablePrinterNames().isEmpty()) printer->setOutputFormat(QPrinter::PdfFormat);
    }
    return *printer;
}

bool AskReportPrinter(QWidget* parent, const QString& title)
{
    QPrinter& printer = ReportPrinter();
    // Without a proposal of ours the dialog offers $HOME/print.pdf, and
    // every job would overwrite the last.
    if (printer.outputFormat() == QPrinter::PdfFormat) printer.setOutputFileName(PdfFileFor(title));
    QPrintDialog dlg(&printer, parent);
    if (dlg.exec() == QDialog::Accepted) return true;
    if (printer.outputFormat() == QPrinter::PdfFormat) printer.setOutputFileName(QString());
    return false;
}

bool ChooseReportPrinter(QWidget* parent, const QString& title)
{
    if (PreviewMode) return true;
    return AskReportPrinter(parent, title);
}

QString PdfFileFor(const QString& title)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty()) dir = QDir::homePath();
    QDir().mkpath(dir);
    QString name = title.isEmpty() ? QStringLiteral("Kavro印刷") : title;
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    return QDir(dir).filePath(name + QLatin1Char('_') + stamp + QStringLiteral(".pdf"));
}

void PrintPdf(const QString& pdf, QPrinter& printer, const QString& title)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        QString target = printer.outputFileName();
        if (target.isEmpty()) target = PdfFileFor(title);
        // The file is this job's; the next one gets its own.
        printer.setOutputFileName(QString());
        int err = 0;
        if (!CopyPrivateFile(pdf, target, &err))
            throw OutputError(QStringLiteral("PDF を書けません: %1\n%2").arg(target, FileErrorText(err)));
        return;
    }

    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(pdf);
    if (!doc || doc->isLocked()) throw OutputError(QStringLiteral("PDF を読めません: %1").arg(pdf));
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    printer.setDocName(title);
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) throw OutputError(QStringLiteral("プリンタを開けません"));
    const double dpi = std::min(300, printer.resolution());
    for (int i = 0; i < doc->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = doc->page(i);
        if (!page) continue;
        if (i > 0) printer.newPage();
        const QImage img = page->renderToImage(dpi, dpi);
        const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
        // The sheet's own margins are in the PDF: it fills the paper.
        QSize size = img.size().scaled(paper.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, 0), size), img);
    }
    painter.end();
}

}  // namespace kavro
