#pragma once
// The spreadsheet reports: a template from the folder Prt is opened as a
// copy, filled cell by cell, printed page by page and closed; the template
// itself is never changed. XlsRunReport is the paged report driver, which
// walks ReportRs and calls the page callbacks of ReportOwner.
//
// One report at a time. Nothing here handles an error: every failure is
// thrown as OutputError (or whatever a callback throws) to the screen that
// started the report.
#include "output/Recordset.h"

#include <QString>
#include <cstdint>

namespace kavro {

// The page callbacks that a report screen offers the driver.
class ReportScreen {
public:
    virtual ~ReportScreen() = default;
    // Clears the detail area (and any totals cells) of the sheet.
    virtual void ClrDetail() = 0;
    // Writes the head cells of a page; page counts from 1.
    virtual void PrintOutHead(std::int16_t page) = 0;
    // Writes the current record into sheet row `row`; must not move rs.
    virtual void PrintOutDetail(Recordset& rs, std::int16_t row) = 0;
    // Never called by the driver.
    virtual void PrintOutFooter() {}
    // Writes the totals; headRows + line is the sheet row kept for them.
    virtual void PrintOutDetailGokei(std::int16_t line, std::int16_t headRows, std::int16_t page) = 0;
};

// The state of the running report.
extern std::int16_t ReportPageRows;  // a page holds ReportPageRows - 1 lines
extern std::int16_t ReportHeadRows;  // line n of a page is sheet row ReportHeadRows + n
extern Recordset* ReportRs;          // set by the report screen before XlsRunReport
extern ReportScreen* ReportOwner;    // likewise

// The template file of a report: Prt/<name>.xlsx under the current folder.
QString TemplatePath(const QString& name);

void XlsOpenReport(const QString& name, std::int16_t pageRows, std::int16_t headRows);
void XlsOpen(const QString& name);
// A cell ("F3") or every cell of a block ("A4:G61") of Sheet1 gets the value.
void XlsSetCell(const QString& address, const QString& value);
// Merges the block unless the flag is "0", which unmerges it.
void XlsMergeCells(const QString& address, const QString& flag);
// Takes the sheet as it stands into the job as its next page.
void XlsPrint();
// Ends the report: the pages taken go to the preview window (PreviewMode)
// or to the printer, and the filled copy is discarded.
void XlsClose();
// The paged run over ReportRs with ReportOwner's callbacks; prints every
// page and closes. When a callback fails, the pages filled before the
// failure are printed (the page it broke off is not) and the error is
// passed on.
void XlsRunReport();

// The calling order of a paged report, shared by the report screens: with
// no record nothing is opened and false is returned; otherwise the
// template is opened, ReportOwner and ReportRs are set, the recordset is
// moved to its first record, and the report runs.
bool RunPagedReport(const QString& name, std::int16_t pageRows, std::int16_t headRows, ReportScreen& owner,
                    Recordset& rs);

// Whether a report is open (for checks).
bool XlsIsOpen();
// Drops the open report without printing anything.
void XlsDiscard();

}  // namespace kavro
