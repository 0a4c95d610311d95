#pragma once
// Workbooks to PDF through LibreOffice in headless mode, and the data files
// of the installation that the conversion needs.
#include <QString>
#include <QStringList>

namespace kavro {

// A file under the installation's data folder ("lo-profile/registrymodifications.xcu"):
// looked for in data/ beside the program, in data/ of the folder above it,
// and in share/kavro/data/ of the prefix the program is installed under
// (<prefix>/bin). Found from where the program is, never from the
// environment. Empty when there is none.
QString KavroDataFile(const QString& relative);
// The same for a program in `programFolder`.
QString KavroDataFileOf(const QString& programFolder, const QString& relative);

// Converts the workbooks and returns the PDFs (in outDir, one per workbook,
// in the same order). A long job is split into runs of consecutive
// workbooks that LibreOffice converts side by side, each run with a profile
// of its own that is removed afterwards; a short one is one run.
// `processes` 0 lets ConversionProcesses decide. A run that takes longer
// than timeoutMs (-1: ConversionTimeoutMs of the largest run) is killed with
// every process of the job, and none is left when this returns. A run that
// LibreOffice itself aborts (a signal, not an input it cannot read) is tried
// once more. Throws OutputError when LibreOffice is missing, aborts twice,
// fails, or leaves a PDF missing or empty.
QStringList ConvertToPdf(const QStringList& workbooks, const QString& outDir, int timeoutMs = -1, int processes = 0);

// How many LibreOffice runs convert a job of `pages` workbooks at once: one
// until a run has enough pages to be worth its start, then up to `cores`.
int ConversionProcesses(int pages, int cores);
// The time one run of `pages` workbooks may take: a start, and each page at
// many times the rate a page takes here.
int ConversionTimeoutMs(int pages);

// Joins PDFs into one file (pdfunite); a single PDF is copied. Throws OutputError.
void JoinPdf(const QStringList& pdfs, const QString& target);

// Whether LibreOffice can be started at all.
bool LibreOfficeAvailable();
// A test seam: the program run in place of soffice (empty: soffice again).
void SetSofficeForTest(const QString& program);

}  // namespace kavro
