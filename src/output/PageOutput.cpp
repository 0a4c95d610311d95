/*
 * Turns the filled workbooks of a job into one PDF in a temporary folder, then previews or prints
 * it. Callers reach the output through CurrentPageOutput, which falls back to a static desktop
 * instance while none is set.
 */
#include "output/PageOutput.h"

#include "output/LibreOffice.h"
#include "output/OutputError.h"
#include "output/ReportPrinter.h"
#include "output/SheetPreview.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace kavro {

namespace {
PageOutput* current = nullptr;
}

PageOutput& CurrentPageOutput()
{
    static DesktopPageOutput desktop;
    return current ? *current : desktop;
}

PageOutput* SetPageOutput(PageOutput* out)
{
    PageOutput* old = current;
    current = out;
    return old;
}

QString JobToPdf(const QStringList& pages, const QString& dir)
{
    const QStringList pdfs = ConvertToPdf(pages, dir);
    const QString job = QDir(dir).filePath(QStringLiteral("job.pdf"));
    JoinPdf(pdfs, job);
    return job;
}

void DesktopPageOutput::output(const QStringList& pages, bool preview, const QString& title)
{
    if (pages.isEmpty()) return;
    // The folder and its PDF are deleted on return, so the preview must run as a blocking exec
    // here.
    QTemporaryDir dir;
    if (!dir.isValid()) throw OutputError(QStringLiteral("一時フォルダを作れません"));
    QString pdf;
    {
        // The destructor restores the cursor before the preview opens, and also when the
        // conversion throws.
        struct WaitCursor {
            bool on = QApplication::instance() != nullptr;
            WaitCursor() { if (on) QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~WaitCursor() { if (on) QApplication::restoreOverrideCursor(); }
        } wait;
        pdf = JobToPdf(pages, dir.path());
    }
    if (preview) {
        SheetPreview w(pdf, title, QApplication::activeWindow());
        w.exec();
    } else {
        PrintPdf(pdf, ReportPrinter(), title);
    }
}

}  // namespace kavro
