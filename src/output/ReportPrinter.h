#pragma once
// The printer of the spreadsheet reports: the screens show the printer
// dialog on it before a report, and the report's pages go to it.
#include <QString>

class QPrinter;
class QWidget;

namespace kavro {

// One printer for the whole program. On a machine without printers it
// writes PDF files into the documents folder.
QPrinter& ReportPrinter();
// The printer dialog on ReportPrinter(); false when the user cancels.
bool ChooseReportPrinter(QWidget* parent = nullptr);
// Prints every page of the PDF on the printer. When the printer writes a
// PDF file, the PDF itself is copied there (its text stays searchable).
// Throws OutputError.
void PrintPdf(const QString& pdf, QPrinter& printer, const QString& title);

}  // namespace kavro
