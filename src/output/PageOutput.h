#pragma once
// Where the pages of a finished spreadsheet job go. The program shows them
// in the preview window or sends them to the printer; tests put a
// recording output in its place.
#include <QString>
#include <QStringList>

class QWidget;

namespace kavro {

class PageOutput {
public:
    virtual ~PageOutput() = default;
    // pages: one filled workbook per printed page, in printing order.
    // title: the report's name. Throws OutputError.
    virtual void output(const QStringList& pages, bool preview, const QString& title) = 0;
};

// The output in use (the desktop one unless a test set another).
PageOutput& CurrentPageOutput();
// Replaces the output; nullptr restores the desktop one. Returns the old one.
PageOutput* SetPageOutput(PageOutput* out);

// The desktop output: one LibreOffice run turns the job into one PDF, which
// the preview window shows (returning when it is closed) or which goes to
// ReportPrinter().
class DesktopPageOutput : public PageOutput {
public:
    void output(const QStringList& pages, bool preview, const QString& title) override;
};

// Makes one PDF of the pages of a job in `dir` and returns its path.
QString JobToPdf(const QStringList& pages, const QString& dir);

}  // namespace kavro
