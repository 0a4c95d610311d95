#pragma once
// A list screen's grid handed over as a new workbook: a heading block, the
// visible columns side by side, borders. The user chooses where to keep it.
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QTableWidget;

namespace kavro {

struct ExportColumn {
    int widthTwips = 0;   // 10 or less: not exported (hidden columns have 0)
    bool numeric = false; // right-aligned: numbers and dates become values
};

struct ExportGrid {
    std::vector<ExportColumn> columns;
    std::vector<QStringList> rows;  // the heading row first
};

// The grid's contents: the header row (when the header is shown) and every
// row, each column with its width and whether it is right-aligned.
ExportGrid GridContents(const QTableWidget& grid);

// Writes the sheet into a new workbook at path: A1 the creation date, the
// title in row 2 over the middle column (18 pt), A4 the two conditions,
// grid row r in sheet row r + 6, and thin borders over the grid block.
// Cells are texts or numbers, never formulas. A grid without rows writes
// nothing and returns false.
bool WriteGridWorkbook(const QString& path, const QString& title, const QString& cond1, const QString& cond2,
                       const ExportGrid& grid, const QDate& today);

// The "Excel" button of the list screens: builds the workbook, asks where to
// keep it (Cancel discards it) and opens it in the desktop's spreadsheet
// program. Errors are ignored. Afterwards the grid's current row is its last.
void GridToExcel(const QString& title, const QString& cond1, const QString& cond2, QTableWidget* grid);

// The cell address moved by the offsets: XlsCell("AB", 3, 2, 1) is "AD4".
QString XlsCell(const QString& letters, std::int16_t row, std::int16_t dc, std::int16_t dr);
// The current date and time as 14 digits, yyyyMMddHHmmss.
QString TimeStamp();

}  // namespace kavro
