#pragma once
// What the list screens of the invoices and the billing list share about
// their grids: the columns as a table (heading, width in twips, alignment)
// and the lines as the cell texts the grid shows. The rules build the
// lines; the forms only lay them onto a QTableWidget.
#include <QString>
#include <QStringList>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace kavro {

struct ReportColumn {
    QString heading;
    int width = 0;  // twips
    char align = 'R';  // 'L' left, 'R' right, 'C' centred
};

// The heading row and the widths; the rows are left as they are.
void ApplyColumns(QTableWidget* grid, const std::vector<ReportColumn>& columns);
// The grid shows exactly these lines (one fixed heading row above them).
void ShowLines(QTableWidget* grid, const std::vector<ReportColumn>& columns, const std::vector<QStringList>& lines);
// One cell of a line already shown.
void SetLineCell(QTableWidget* grid, const std::vector<ReportColumn>& columns, int line, int col, const QString& text);

class Database;
// The three lookups of the list screens: 0 the first customer, 1 the last,
// 2 the area. A choice goes into its box and is handled as if Enter had
// been pressed there.
void RangeLookup(Database& db, int index, QLineEdit* first, QLineEdit* last, QLineEdit* area);

}  // namespace kavro
