#pragma once
// One .xlsx workbook held in memory: the cells of its sheet "Sheet1" can be
// written, merged and read back, and the result saved under another name.
// The file it was opened from is only ever read, so a template stays as it
// lies on disk however often it is filled.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace kavro {

// A cell block in A1 notation; columns and rows count from 1.
struct CellRange {
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    bool single() const { return col1 == col2 && row1 == row2; }
    bool intersects(const CellRange& o) const
    {
        return col1 <= o.col2 && o.col1 <= col2 && row1 <= o.row2 && o.row1 <= row2;
    }
};

// "F3", "AA47", "A4:G61", "$B$2" (the dollar signs are ignored). Throws
// OutputError for anything else, or beyond XFD1048576.
CellRange ParseCellRange(const QString& address);
// Column letters of a column number (1 = "A", 27 = "AA").
QString ColumnLetters(int col);
QString CellAddress(int col, int row);
QString RangeAddress(const CellRange& r);

// Whether the text is one the spreadsheet program takes as a number when it
// is typed or given as a cell value ("12", "-0.5", "1,234", "0012", "1E3").
// Sets *value when it is.
bool TextReadsAsNumber(const QString& text, double* value = nullptr);

class Workbook {
public:
    // Reads the whole file into memory; the file is not kept open.
    // Throws OutputError when it cannot be read or has no "Sheet1".
    explicit Workbook(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    QString sourcePath() const { return source_; }

    // Every cell of the range gets the value. The empty text clears the
    // value and keeps the cell's format. A text that reads as a number is
    // stored as that number, unless the cell is formatted as text ("@");
    // anything else is stored as text.
    void setCell(const QString& address, const QString& value);
    // Merges the range (replacing merges it overlaps; the cells but the
    // top-left one lose their values), or with merge false undoes every
    // merge that overlaps it.
    void mergeCells(const QString& address, bool merge);

    // Reading back, for checks: the cell's text as stored (numbers in their
    // stored form), "" for an empty or missing cell.
    QString cellText(const QString& address) const;
    bool cellIsNumber(const QString& address) const;
    QStringList mergedRanges() const;

    // Writes the workbook with the sheet as it stands now.
    void saveAs(const QString& path) const;

private:
    pugi::xml_node sheetData() const;
    pugi::xml_node findRow(int row, bool create);
    pugi::xml_node findCell(int col, int row, bool create);
    pugi::xml_node findCellConst(int col, int row) const;
    int defaultStyle(pugi::xml_node row, int col) const;
    bool styleIsText(int style) const;
    void writeValue(pugi::xml_node cell, const QString& value);
    void updateDimension();

    QString source_;
    QByteArray bytes_;          // the file as read
    QString sheetEntry_;        // e.g. "xl/worksheets/sheet1.xml"
    std::unique_ptr<pugi::xml_document> sheet_;
    std::vector<QString> sharedStrings_;
    std::vector<bool> textStyles_;  // per cellXfs index: number format "@"
};

}  // namespace kavro
