// The price table through its real form: prices typed one capacity at a
// time land in the grid, the kind switch, saving, and the grid the export
// reads.
#include "support/QtTestMain.h"
#include "master/MstTanka_frm.h"
#include "output/Workbook.h"
#include "shell/ExcelExport.h"
#include "shell/TextBox.h"
#include "support/FormTest.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kavro;

// Qt Test runs the private slots as tests, except init() and cleanup(), which it calls before and
// after each of them. The database and the dialogs used below come from the base class.
class PriceTableForm : public test::FormTest {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        begin();
    }
    void cleanup() { end(); }

    void typedPricesGoIntoTheGridAndAreSaved()
    {
        MstTanka_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.windowTitle(), QStringLiteral("価格表"));
        QVERIFY(form.Opt(0)->isChecked());
        QTableWidget* grid = form.List();
        // Column 0 holds the row heads, so the ten prices of a row sit in columns 1 to 10. The 40
        // rows go up in tens from 0 to 390.
        QCOMPARE(grid->columnCount(), 11);
        QCOMPARE(grid->rowCount(), 40);
        QCOMPARE(grid->item(39, 0)->text(), QStringLiteral("390"));
        QCOMPARE(grid->horizontalHeaderItem(10)->text(), QStringLiteral("9"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));

        QTest::keyClicks(form.ebox(0), QStringLiteral("3"));
        QTest::keyClick(form.ebox(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.ebox(1));
        // Enters one price as a user would: Return in the capacity box moves on to the price, and
        // Return there writes the cell and goes back. The capacity must then be selected or empty,
        // so that typing the next one replaces it.
        auto price = [&](const char* capa, const char* yen) {
            form.ebox(1)->setText(QString::fromUtf8(capa));
            QTest::keyClick(form.ebox(1), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), form.ebox(2));
            form.ebox(2)->setText(QString::fromUtf8(yen));
            QTest::keyClick(form.ebox(2), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), form.ebox(1));  // ready for the next capacity
            QVERIFY(form.ebox(1)->hasSelectedText() || form.ebox(1)->text().isEmpty());
        };
        // 125 goes to row 12 and column 5 + 1 = 6, 0 to row 0 and column 1, and 399 to row 39 and
        // column 10.
        price("125", "12345");
        price("0", "1500");
        price("399", "800");
        QCOMPARE(grid->item(12, 6)->text(), QStringLiteral("12,345"));
        QCOMPARE(grid->item(39, 10)->text(), QStringLiteral("800"));
        QVERIFY(grid->item(12, 6)->textAlignment() & Qt::AlignRight);

        // 400 is refused and nothing is written.
        form.ebox(1)->setText(QStringLiteral("400"));
        form.ebox(2)->setText(QStringLiteral("1"));
        // Return is pressed straight in the price box, so the capacity has to be checked again
        // when the cell is written. The focus goes back to the box at fault.
        QTest::keyClick(form.ebox(2), Qt::Key_Return);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("数量が正しくありません。")});
        QCOMPARE(QApplication::focusWidget(), form.ebox(1));
        test::MaybeScreenshot(&form, QStringLiteral("MstTanka_frm"));

        // The grid the export hands over.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.xlsx"));
        QVERIFY(WriteGridWorkbook(path, form.rules().ExcelTitle(), form.rules().ExcelCond1(), form.rules().ExcelCond2(),
                                  GridContents(*grid), QDate(2024, 5, 6)));
        Workbook wb(path);
        QCOMPARE(wb.cellText(QStringLiteral("A4")), QStringLiteral("条件 : パターン : 3     法人向け"));
        // In the workbook the column heads are in row 6, the row heads in column A, and the prices
        // start at B7. Capacity 125 in grid row 12 and column 6 is therefore G19, since 7 + 12 =
        // 19.
        QCOMPARE(wb.cellText(QStringLiteral("B6")), QStringLiteral("0"));     // column heads
        QCOMPARE(wb.cellText(QStringLiteral("K6")), QStringLiteral("9"));
        QCOMPARE(wb.cellText(QStringLiteral("A19")), QStringLiteral("120"));  // row heads
        QCOMPARE(wb.cellText(QStringLiteral("G19")), QStringLiteral("12345"));  // capacity 125
        // The grid shows "12,345", but the export must write a number without the comma.
        QVERIFY(wb.cellIsNumber(QStringLiteral("G19")));
        QCOMPARE(wb.cellText(QStringLiteral("B7")), QStringLiteral("1500"));
        QCOMPARE(wb.cellText(QStringLiteral("K46")), QStringLiteral("800"));  // capacity 399

        // "保存" stores the cells and clears the screen.
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        // The rows are those of capacities 0, 125 and 399; the refused 400 left none.
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tnk WHERE Ptn=3 AND Kubun=1")).toInt(), 3);
        QCOMPARE(grid->item(12, 6)->text(), QString());
        QCOMPARE(form.ebox(0)->text(), QString());

        // Loading again; switching to 個人向け empties the grid with its own heads.
        form.ebox(0)->setText(QStringLiteral("3"));
        QTest::keyClick(form.ebox(0), Qt::Key_Return);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("1,500"));
        QTest::mouseClick(form.Opt(1), Qt::LeftButton);
        // This kind has a row for each whole number from 0 to 108, with tenths as columns, so 59.9
        // below lands in row 59 and column 9 + 1 = 10.
        QCOMPARE(grid->rowCount(), 109);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral(".0"));
        QCOMPARE(grid->item(0, 1)->text(), QString());
        price("59.9", "640");
        QCOMPARE(grid->item(59, 10)->text(), QStringLiteral("640"));
        test::MaybeScreenshot(&form, QStringLiteral("MstTanka_frm_kojin"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        // Saving replaces the whole pattern: the three rows of the first kind are gone and the
        // single new price carries kind 2.
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tnk WHERE Ptn=3")).toInt(), 1);
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT Kubun FROM Tnk WHERE Ptn=3")).toInt(), 2);
        // Clearing after the save also puts the kind back to the first option.
        QVERIFY(form.Opt(0)->isChecked());
    }

};

// The moc include below is needed because a class with Q_OBJECT is defined in a .cpp file.
KAVRO_QTEST_MAIN(PriceTableForm)
#include "PriceTableForm_qtest.moc"
