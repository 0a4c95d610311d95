#pragma once
// The one printer of the program: the screens show the printer dialog on it
// before a report, and the reports' and the print engine's pages go to it.
#include <QString>

class QPrinter;
class QWidget;

namespace kavro {

// One printer for the whole program. On a machine without printers it
// writes PDF files into the documents folder.
QPrinter& ReportPrinter();
// The printer dialog on ReportPrinter(); false when the user cancels.
bool ChooseReportPrinter(QWidget* parent = nullptr);
// Where a document goes when the printer writes PDF files and the user named
// no file: the documents folder, the title and the time.
QString PdfFileFor(const QString& title);
// Prints every page of the PDF on the printer. When the printer writes a
// PDF file, the PDF itself is copied there (its text stays searchable).
// Throws OutputError.
void PrintPdf(const QString& pdf, QPrinter& printer, const QString& title);

}  // namespace kavro
