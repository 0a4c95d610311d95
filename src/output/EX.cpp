#include "output/EX.h"

#include "output/OutputError.h"
#include "output/PageOutput.h"
#include "output/Workbook.h"
#include "shell/SharedState.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <limits>
#include <memory>

namespace kavro {

std::int16_t ReportPageRows = 0;
std::int16_t ReportHeadRows = 0;
Recordset* ReportRs = nullptr;
ReportScreen* ReportOwner = nullptr;

namespace {

struct OpenReport {
    QString name;
    std::unique_ptr<Workbook> book;
    std::unique_ptr<QTemporaryDir> pagesDir;
    QStringList pages;
};

std::unique_ptr<OpenReport> report;

OpenReport& current()
{
    if (!report) throw OutputError(QStringLiteral("帳票が開かれていません"));
    return *report;
}

// The counters of the run are 16-bit, as the reports were built for.
std::int16_t add16(std::int16_t a, int b)
{
    const int r = int(a) + b;
    if (r > std::numeric_limits<std::int16_t>::max() || r < std::numeric_limits<std::int16_t>::min())
        throw OutputError(QStringLiteral("オーバーフローしました"));
    return std::int16_t(r);
}

void openTemplate(const QString& name)
{
    // A report left open by a failed run is dropped, unprinted.
    report.reset();
    auto r = std::make_unique<OpenReport>();
    r->name = name;
    const QString path = TemplatePath(name);
    if (!QFileInfo::exists(path)) throw OutputError(QStringLiteral("帳票のひな形がありません: %1").arg(path));
    r->book = std::make_unique<Workbook>(path);
    report = std::move(r);
}

}  // namespace

QString TemplatePath(const QString& name)
{
    return QDir::current().filePath(QStringLiteral("Prt/") + name + QStringLiteral(".xlsx"));
}

void XlsOpenReport(const QString& name, std::int16_t pageRows, std::int16_t headRows)
{
    openTemplate(name);
    ReportPageRows = pageRows;
    ReportHeadRows = headRows;
}

void XlsOpen(const QString& name) { openTemplate(name); }

void XlsSetCell(const QString& address, const QString& value) { current().book->setCell(address, value); }

void XlsMergeCells(const QString& address, const QString& flag)
{
    current().book->mergeCells(address, flag != QLatin1String("0"));
}

void XlsPrint()
{
    OpenReport& r = current();
    if (!r.pagesDir) {
        r.pagesDir = std::make_unique<QTemporaryDir>();
        if (!r.pagesDir->isValid()) throw OutputError(QStringLiteral("一時フォルダを作れません"));
    }
    const QString file = r.pagesDir->filePath(QStringLiteral("page-%1.xlsx").arg(r.pages.size() + 1, 5, 10, QLatin1Char('0')));
    r.book->saveAs(file);
    r.pages << file;
}

void XlsClose()
{
    if (!report) return;
    // Released however the output ends.
    std::unique_ptr<OpenReport> r = std::move(report);
    if (!r->pages.isEmpty()) CurrentPageOutput().output(r->pages, PreviewMode, r->name);
}

void XlsDiscard() { report.reset(); }

bool XlsIsOpen() { return report != nullptr; }

void XlsRunReport()
{
    if (!ReportRs || !ReportOwner) throw OutputError(QStringLiteral("帳票のレコードセットがありません"));
    try {
        Recordset& rs = *ReportRs;
        ReportScreen& owner = *ReportOwner;
        const int count = rs.recordCount();
        if (count > std::numeric_limits<std::int16_t>::max()) throw OutputError(QStringLiteral("オーバーフローしました"));
        rs.moveFirst();
        std::int16_t page = 0, line = 0;
        auto beginPage = [&] {
            page = add16(page, 1);
            owner.ClrDetail();
            owner.PrintOutHead(page);
        };
        for (int i = 0; i < count; ++i) {
            if (line == 0) beginPage();
            line = add16(line, 1);
            if (line >= ReportPageRows) {
                XlsPrint();
                beginPage();
                line = 1;
            }
            owner.PrintOutDetail(rs, add16(ReportHeadRows, line));
            rs.moveNext();
        }
        // The totals line follows the last record, alone on a new page
        // when the last page is full.
        line = add16(line, 1);
        if (line >= ReportPageRows) {
            XlsPrint();
            beginPage();
            line = 1;
        }
        owner.PrintOutDetailGokei(line, ReportHeadRows, page);
        XlsPrint();
    } catch (...) {
        // The pages taken before the failure were printed, as they would
        // have been by the time it came; the half-filled one is not.
        try {
            XlsClose();
        } catch (...) {
            // The failure of the report is the one the screen hears of.
        }
        throw;
    }
    XlsClose();
}

bool RunPagedReport(const QString& name, std::int16_t pageRows, std::int16_t headRows, ReportScreen& owner,
                    Recordset& rs)
{
    if (rs.empty()) return false;
    XlsOpenReport(name, pageRows, headRows);
    ReportOwner = &owner;
    ReportRs = &rs;
    rs.moveFirst();
    XlsRunReport();
    return true;
}

}  // namespace kavro
