#pragma once
// The one printer of the program: the screens show the printer dialog on it
// before a report, and the reports' and the print engine's pages go to it.
#include <QString>

class QPageLayout;
class QPrinter;
class QSizeF;
class QWidget;

namespace kavro {

// One printer for the whole program. On a machine without printers it
// writes PDF files into the documents folder: each job a new file named
// after the report and the time.
QPrinter& ReportPrinter();
// The printer dialog a screen shows before a job, so that a job is asked
// for once: in preview mode it asks nothing here and returns true (the
// preview's 印刷 asks). False when the user cancels.
bool ChooseReportPrinter(QWidget* parent = nullptr, const QString& title = {});
// The printer dialog itself; without a printer it proposes the job's new
// file (PdfFileFor). False when the user cancels.
bool AskReportPrinter(QWidget* parent, const QString& title);
// Where a job goes when the printer writes PDF files: the documents folder,
// the title and the time (to the millisecond, so never an existing file).
QString PdfFileFor(const QString& title);
// Prints every page of the PDF on the printer. When the printer writes a
// PDF file, the PDF itself is copied to the file named in the dialog, or a
// new one of PdfFileFor (its text stays searchable); the next job then gets
// a file of its own. Throws OutputError.
void PrintPdf(const QString& pdf, QPrinter& printer, const QString& title);
// Draws every page of the PDF on the printer as a job named `title`, each
// on paper of the page's own size and orientation; the printer's own page
// layout is put back afterwards. Throws OutputError.
void DrawPdfPages(const QString& pdf, QPrinter& printer, const QString& title);
// The paper of a PDF page of that size in points: a standard size where
// one matches, landscape when the page is wider than tall, no margins.
QPageLayout PdfPageLayout(const QSizeF& points);

}  // namespace kavro
