#pragma once
// A list screen's grid handed over as a new workbook: a heading block, the
// visible columns side by side, borders. The user chooses where to keep it.
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QTableWidget;
class QUrl;

namespace kavro {

struct ExportColumn {
    int widthTwips = 0;   // 10 or less: not exported (hidden columns have 0)
    bool numeric = false; // right-aligned: numbers and dates become values
};

struct ExportGrid {
    std::vector<ExportColumn> columns;
    std::vector<QStringList> rows;  // the heading row first
    // rows[0] is the grid's heading: text in every column, even where it
    // reads as a number (".0" to ".9" over a chart's columns).
    bool headed = false;
};

// The grid's contents: the header row (when the header is shown) and every
// row, each column with its width and whether it is right-aligned.
ExportGrid GridContents(const QTableWidget& grid);

// Writes the sheet into a new workbook at path: A1 the creation date, the
// title in row 2 over the middle column (18 pt), A4 the two conditions,
// grid row r in sheet row r + 6, and thin borders over the grid block.
// Cells are texts or numbers, never formulas. A grid without rows writes
// nothing and returns false. Nothing is written outside path's folder.
bool WriteGridWorkbook(const QString& path, const QString& title, const QString& cond1, const QString& cond2,
                       const ExportGrid& grid, const QDate& today);

// Saves the workbook at target, readable by its owner only: it is written
// beside the target and renamed over it, so that an earlier file stays until
// the new one is whole. A workbook that cannot be saved is said so, with
// the reason, and false returned.
bool SaveGridWorkbook(const QString& target, const QString& title, const QString& cond1, const QString& cond2,
                      const ExportGrid& grid, const QDate& today);

// The "Excel" button of the list screens: asks where to keep the workbook
// (Cancel keeps nothing), saves it (SaveGridWorkbook) and opens it in the
// desktop's spreadsheet program. A grid with nothing to export, and a
// workbook that cannot be saved or opened, are said so. Afterwards the
// grid's current row is its last.
void GridToExcel(const QString& title, const QString& cond1, const QString& cond2, QTableWidget* grid);
// Opens the saved workbook through `open` (the desktop's launcher); when it
// cannot, tells where the workbook was saved.
void OpenSavedWorkbook(const QString& path, const std::function<bool(const QUrl&)>& open);

// The cell address moved by the offsets: XlsCell("AB", 3, 2, 1) is "AD4".
QString XlsCell(const QString& letters, std::int16_t row, std::int16_t dc, std::int16_t dr);
// The current date and time as 14 digits, yyyyMMddHHmmss.
QString TimeStamp();

}  // namespace kavro
