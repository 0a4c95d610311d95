#include "reports/ReportGrid.h"

#include "master/HelpDeal_frm.h"
#include "master/Help_frm.h"
#include "platform/Twips.h"
#include "shell/FormParts.h"

#include <QHeaderView>
#include <QTableWidget>
#include <vector>

namespace kavro {

namespace {

Qt::Alignment alignmentOf(char a)
{
    switch (a) {
    case 'L': return Qt::AlignLeft | Qt::AlignVCenter;
    case 'C': return Qt::AlignCenter;
    default: return Qt::AlignRight | Qt::AlignVCenter;
    }
}

}  // namespace

void ApplyColumns(QTableWidget* grid, const std::vector<ReportColumn>& columns)
{
    grid->setColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < grid->columnCount(); ++c) {
        auto* head = new QTableWidgetItem(columns[c].heading);
        head->setTextAlignment(Qt::AlignCenter);
        grid->setHorizontalHeaderItem(c, head);
        grid->setColumnWidth(c, Px(columns[c].width));
    }
}

void ShowLines(QTableWidget* grid, const std::vector<ReportColumn>& columns, const std::vector<QStringList>& lines)
{
    grid->setUpdatesEnabled(false);
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(lines.size()));
    // Each item made whole before the grid takes it, and the model's signal
    // of a changed cell held back: a month of 100,000 customers is over a
    // million cells, and the view repaints once when updates come back on.
    QAbstractItemModel* model = grid->model();
    const bool blocked = model->blockSignals(true);
    std::vector<Qt::Alignment> align;
    for (int c = 0; c < grid->columnCount(); ++c) align.push_back(alignmentOf(columns[c].align));
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            grid->setItem(r, c, new GridCell(lines[r].value(c), align[c]));
        }
    model->blockSignals(blocked);
    grid->setUpdatesEnabled(true);
}

void SetLineCell(QTableWidget* grid, const std::vector<ReportColumn>& columns, int line, int col, const QString& text)
{
    QTableWidgetItem* item = grid->item(line, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(alignmentOf(columns[col].align));
        grid->setItem(line, col, item);
    }
    item->setText(text);
}

void RangeLookup(Database& db, int index, QLineEdit* first, QLineEdit* last, QLineEdit* area)
{
    if (index == 2) {
        Help_frm& list = Help_frm::Get(db);
        list.init(QStringLiteral("Rte"), QStringLiteral("ALL"));
        RunLookup(list, area);
        return;
    }
    HelpDeal_frm& list = HelpDeal_frm::Get(db);
    list.init(QStringLiteral("Deal"), QString());
    RunLookup(list, index == 0 ? first : last);
}

}  // namespace kavro
