// The list grids' cells (GridCell) as everything that reads a grid finds
// them: the cell's text and alignment, the view's data, a copy of the cell,
// a text or alignment set over them later, and the export, which takes a
// right-aligned column for numbers.
#include "reports/ReportGrid.h"
#include "shell/ExcelExport.h"
#include "shell/FormParts.h"
#include "support/QtTestMain.h"

#include <QTableWidget>
#include <QTest>
#include <memory>

using namespace kavro;

class ReportGridTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsKeepTextAndAlignment()
    {
        const std::vector<ReportColumn> columns{{QStringLiteral("請求"), 600, 'C'},
                                                {QStringLiteral("得意先"), 1500, 'L'},
                                                {QStringLiteral("請求額"), 1200, 'R'}};
        QTableWidget grid;
        ApplyColumns(&grid, columns);
        ShowLines(&grid, columns, {{QStringLiteral("○"), QStringLiteral("山田"), QStringLiteral("1,234")},
                                   {QString(), QStringLiteral("合計"), QStringLiteral("-5")}});
        QCOMPARE(grid.rowCount(), 2);
        const Qt::Alignment expected[] = {Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = grid.item(0, c);
            QVERIFY(item);
            QCOMPARE(Qt::Alignment(item->textAlignment()), expected[c]);
            // What the view paints from.
            QCOMPARE(grid.model()->index(0, c).data(Qt::TextAlignmentRole).toInt(), int(expected[c].toInt()));
            QCOMPARE(grid.model()->index(0, c).data(Qt::DisplayRole).toString(), item->text());
            // A copy is the same cell.
            const std::unique_ptr<QTableWidgetItem> copy(item->clone());
            QCOMPARE(copy->text(), item->text());
            QCOMPARE(copy->textAlignment(), item->textAlignment());
        }
        QCOMPARE(grid.item(1, 2)->text(), QStringLiteral("-5"));

        // The export reads the right-aligned column as numbers.
        const ExportGrid shown = GridContents(grid);
        QCOMPARE(shown.columns.size(), size_t(3));
        QVERIFY(!shown.columns[1].numeric);
        QVERIFY(shown.columns[2].numeric);
        QCOMPARE(shown.rows.back(), (QStringList{QString(), QStringLiteral("合計"), QStringLiteral("-5")}));

        // Set later, a text and an alignment replace the cell's own, in the view too.
        SetLineCell(&grid, columns, 0, 0, QString());
        grid.item(0, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(grid.item(0, 0)->text(), QString());
        QCOMPARE(grid.model()->index(0, 0).data().toString(), QString());
        QCOMPARE(Qt::Alignment(grid.item(0, 1)->textAlignment()), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(grid.item(0, 1)->text(), QStringLiteral("山田"));
        // A second fill replaces every line.
        ShowLines(&grid, columns, {{QStringLiteral("○"), QStringLiteral("鈴木"), QStringLiteral("0")}});
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.item(0, 1)->text(), QStringLiteral("鈴木"));
        QCOMPARE(Qt::Alignment(grid.item(0, 1)->textAlignment()), Qt::AlignLeft | Qt::AlignVCenter);
    }
};

KAVRO_QTEST_MAIN(ReportGridTest)
#include "ReportGrid_qtest.moc"
