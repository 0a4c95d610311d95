#include "output/ReportPrinter.h"

#include "output/OutputError.h"
#include "platform/PrivateFile.h"
#include "shell/SharedState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPageLayout>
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
    // Created on the first call, because a QPrinter needs the application object to exist.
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
    // The proposed name must not stay after a cancel, or the next job would find it and take it
    // for its own.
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
    // These characters are not allowed in file names everywhere, and a slash would point into
    // another folder: "A/B" becomes "A_B".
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

    DrawPdfPages(pdf, printer, title);
}

QPageLayout PdfPageLayout(const QSizeF& points)
{
    // The size as a portrait sheet (a standard one where it matches), turned
    // by the orientation: a wide custom size is not turned twice.
    const QSizeF portrait(std::min(points.width(), points.height()), std::max(points.width(), points.height()));
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, points.width() > points.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

void DrawPdfPages(const QString& pdf, QPrinter& printer, const QString& title)
{
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(pdf);
    if (!doc || doc->isLocked()) throw OutputError(QStringLiteral("PDF を読めません: %1").arg(pdf));
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    printer.setDocName(title);
    printer.setFullPage(true);
    // Each sheet goes out on paper of its own page setup (the invoice is
    // A4 landscape); the printer keeps the paper the dialog chose for the
    // print engine's documents.
    const QPageLayout chosen = printer.pageLayout();
    struct Restore {
        QPrinter& printer;
        QPageLayout layout;
        ~Restore() { printer.setPageLayout(layout); }
    } restore{printer, chosen};
    QPainter painter;
    const double dpi = std::min(300, printer.resolution());
    for (int i = 0; i < doc->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = doc->page(i);
        if (!page) continue;
        printer.setPageLayout(PdfPageLayout(page->pageSizeF()));
        if (!painter.isActive()) {
            if (!painter.begin(&printer)) throw OutputError(QStringLiteral("プリンタを開けません"));
        } else if (!printer.newPage()) {
            throw OutputError(QStringLiteral("プリンタに書けません"));
        }
        const QImage img = page->renderToImage(dpi, dpi);
        const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
        // The sheet's own margins are in the PDF: it fills the paper.
        const QSize size = img.size().scaled(paper.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, 0), size), img);
    }
    if (painter.isActive()) painter.end();
}

}  // namespace kavro
