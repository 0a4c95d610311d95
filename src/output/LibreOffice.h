#pragma once
// Workbooks to PDF through LibreOffice in headless mode, and the data files
// of the installation that the conversion needs.
#include <QString>
#include <QStringList>

namespace kavro {

// A file under the installation's data folder ("lo-profile/registrymodifications.xcu"):
// looked for beside the program, in the folders above it, and in the source
// tree the tests name. Empty when there is none.
QString KavroDataFile(const QString& relative);

// Converts every workbook in one LibreOffice run, with a profile of its own
// that is removed afterwards, and returns the PDFs (in outDir, one per
// workbook, in the same order). A run that takes longer than timeoutMs is
// killed with every process it started. Throws OutputError when LibreOffice
// is missing, fails, or leaves a PDF missing or empty.
QStringList ConvertToPdf(const QStringList& workbooks, const QString& outDir, int timeoutMs = 180000);

// Joins PDFs into one file (pdfunite); a single PDF is copied. Throws OutputError.
void JoinPdf(const QStringList& pdfs, const QString& target);

// Whether LibreOffice can be started at all.
bool LibreOfficeAvailable();

}  // namespace kavro
