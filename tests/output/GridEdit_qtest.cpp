/*
 * Drives an in-place grid editor through real key, focus and input-method events on a shown
 * window. A small form hands its grid and one hidden line edit to the layout object, which builds
 * the columns and lays the line edit over whichever cell is opened. A committing key writes the
 * text into the cell, emits the signal and moves on; leaving any other way must not touch the
 * cell. Tests open a cell by making it current first and then calling the editor, since the call
 * takes no position.
 */
#include "support/QtTestMain.h"
#include "output/GridLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace kavro;

namespace {

// A form with a grid, the text box tBox and something else to move to.
class Form : public QWidget, public GridLayoutOwner {
public:
    // Five rows and no columns yet: applying the layout creates the columns. Row 0 then carries
    // the captions, so data rows are 1 to 4.
    QTableWidget grid{5, 0};
    QLineEdit box;
    QLineEdit other;
    // Declared last, so it is destroyed before the widgets it points to.
    GridLayout layout;

    Form()
    {
        auto* v = new QVBoxLayout(this);
        v->addWidget(&grid);
        v->addWidget(&other);
        // The box is a child of the form but in no Qt layout, so the editor can place it freely
        // over a cell.
        box.setParent(this);
        box.hide();
        resize(500, 300);
        layout.LayoutGrid = &grid;
        layout.LayoutOwner = this;
        layout.GridLayoutInit(QStringLiteral("検針"));
        // The width is in twips, 15 to a pixel: 900 gives the 60 pixels checked below. The false
        // locks the column against editing, and the last number reappears as the box's IMEMode
        // property.
        layout.GridLayoutAdd({QStringLiteral("コード"), {}, 900, QStringLiteral("L"), false, QStringLiteral("T"), 2});
        layout.GridLayoutAdd({QStringLiteral("指針"), QStringLiteral("#,##0"), 1500, QStringLiteral("R"), true,
                              QStringLiteral("T"), 2});
        layout.GridLayoutAdd({QStringLiteral("名前"), {}, 2250, QStringLiteral("C"), true, QStringLiteral("T"), 1});
        layout.GridLayoutApply();
        // Starts at row 1 to spare the captions. Row r holds r * 100, so the later tests expect
        // "200" in row 2 and "300" in row 3.
        for (int r = 1; r < grid.rowCount(); ++r) grid.item(r, 1)->setText(QString::number(r * 100));
    }
    QLineEdit* tBox() override { return &box; }
};

}  // namespace

class GridEditTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Form> form;

    // Opens the editor the way a screen does: the current cell decides what is edited.
    void open(int row, int col)
    {
        form->grid.setCurrentCell(row, col);
        form->layout.GridEditCell();
    }

private Q_SLOTS:
    void init()
    {
        form = std::make_unique<Form>();
        form->show();
        // Focus and key handling depend on an active window, so wait for it before any test sends
        // input.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Each test function and each data row gets a new form, so edited cells and hooks don't carry
    // over.
    void cleanup() { form.reset(); }

    void applyLaysOutCaptionsWidthsAndAlignment()
    {
        QTableWidget& g = form->grid;
        QCOMPARE(g.columnCount(), 3);
        QCOMPARE(g.item(0, 1)->text(), QStringLiteral("指針"));
        QCOMPARE(g.columnWidth(0), 60);
        QCOMPARE(g.columnWidth(2), 150);
        QCOMPARE(Qt::Alignment(g.item(2, 0)->textAlignment()), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(Qt::Alignment(g.item(2, 1)->textAlignment()), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(Qt::Alignment(g.item(2, 2)->textAlignment()), Qt::AlignCenter);

        // Starting a new layout drops the earlier column definitions; applying it with none added
        // leaves the grid without columns.
        form->layout.GridLayoutInit(QStringLiteral("x"));
        form->layout.GridLayoutApply();
        QCOMPARE(g.columnCount(), 0);
    }

    void columnSlotsEndAtOneHundred()
    {
        GridLayout l;
        l.GridLayoutInit(QString());
        // The first 100 additions must succeed with no grid attached; the 101st throws and leaves
        // the count at 100.
        for (int i = 0; i < 100; ++i) l.GridLayoutAdd({});
        QVERIFY_THROWS_EXCEPTION(GridLayoutError, l.GridLayoutAdd({}));
        QCOMPARE(l.LayoutCount, 100);
    }

    void editorLiesOverTheCell()
    {
        open(2, 1);
        QVERIFY(form->box.isVisible());
        QCOMPARE(form->box.text(), QStringLiteral("200"));
        // The whole text is selected, so the first typed character replaces the old value instead
        // of extending it.
        QCOMPARE(form->box.selectedText(), QStringLiteral("200"));
        QVERIFY(form->box.hasFocus());
        const QRect cell = form->grid.visualRect(form->grid.model()->index(2, 1));
        // The cell rectangle is relative to the viewport while the box's geometry is relative to
        // the form, so the corner has to be mapped before comparing.
        QCOMPARE(form->box.geometry(), QRect(form->grid.viewport()->mapTo(form.get(), cell.topLeft()), cell.size()));
        QCOMPARE(form->box.property("IMEMode").toInt(), 2);
    }

    void commitKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Tab is Enter") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier);
    }
    void commitKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QSignalSpy spy(&form->layout, &GridLayout::cellCommitted);
        open(1, 2);
        QTest::keyClicks(&form->box, "Yamada ");
        // Composed text arrives as an input-method event, not as key presses; it must be appended
        // after the typed Latin part and be committed with it.
        QInputMethodEvent ime;
        ime.setCommitString(QStringLiteral("山田"));
        QApplication::sendEvent(&form->box, &ime);
        QTest::keyClick(&form->box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form->grid.item(1, 2)->text(), QStringLiteral("Yamada 山田"));
        QCOMPARE(spy.count(), 1);
        // On to the next row, with the editor open on it.
        QCOMPARE(form->grid.currentRow(), 2);
        QCOMPARE(form->layout.editRow(), 2);
        QVERIFY(form->box.isVisible());
    }

    void lastRowCommitsAndStays()
    {
        // Row 4 is the last of the five, so the commit has no row to move to: the box closes and
        // editRow falls back to -1, its value when nothing is being edited.
        open(4, 1);
        QTest::keyClicks(&form->box, "9");
        QTest::keyClick(&form->box, Qt::Key_Return);
        QCOMPARE(form->grid.item(4, 1)->text(), QStringLiteral("9"));
        QCOMPARE(form->grid.currentRow(), 4);
        QVERIFY(!form->box.isVisible());
        QCOMPARE(form->layout.editRow(), -1);
    }

    void leavingDropsTheText_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("focus elsewhere") << false;
        QTest::newRow("Escape") << true;
    }
    void leavingDropsTheText()
    {
        QFETCH(bool, escape);
        QSignalSpy spy(&form->layout, &GridLayout::cellCommitted);
        open(3, 1);
        QTest::keyClicks(&form->box, "12345");
        // Both ways out must discard the text: the cell keeps "300", no signal is emitted and the
        // current row stays.
        if (escape) QTest::keyClick(&form->box, Qt::Key_Escape);
        else form->other.setFocus();
        QVERIFY(!form->box.isVisible());
        QCOMPARE(form->grid.item(3, 1)->text(), QStringLiteral("300"));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(form->grid.currentRow(), 3);
    }

    void upKeepsTheEditorOpen()
    {
        open(2, 1);
        QTest::keyClicks(&form->box, "7");
        // Shift+Tab arrives as Backtab. It neither commits nor closes, so the typed "7" stays in
        // the box while the cell still reads "200".
        QTest::keyClick(&form->box, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(form->box.isVisible());
        QCOMPARE(form->box.text(), QStringLiteral("7"));
        QCOMPARE(form->grid.item(2, 1)->text(), QStringLiteral("200"));
    }

    void refusedTextStaysInTheBox()
    {
        // Accept sees the text before it is written; returning false blocks both the write and the
        // move to the next row.
        form->layout.Accept = [](int, int, const QString& t) { return t != QLatin1String("x"); };
        open(2, 1);
        QTest::keyClicks(&form->box, "x");
        QTest::keyClick(&form->box, Qt::Key_Return);
        QVERIFY(form->box.isVisible());
        QCOMPARE(form->grid.item(2, 1)->text(), QStringLiteral("200"));
        QCOMPARE(form->grid.currentRow(), 2);
    }

    void lockedColumnChangesNothing()
    {
        // Focus is parked elsewhere first, so the test can tell that a locked column doesn't take
        // it.
        form->other.setFocus();
        open(2, 0);
        QVERIFY(!form->box.isVisible());
        QVERIFY(form->other.hasFocus());
    }

    void nextRowOnTheLastRowDoesNothing()
    {
        form->grid.setCurrentCell(4, 1);
        form->other.setFocus();
        form->layout.GridNextRow();
        QCOMPARE(form->grid.currentRow(), 4);
        QVERIFY(!form->box.isVisible());
    }

    void fixedHeadingAndTheScreensOwnMoveAfterACommit()
    {
        QWidget w;
        auto* grid = new QTableWidget(0, 0, &w);
        auto* box = new QLineEdit(&w);
        struct Owner : GridLayoutOwner {
            QLineEdit* b = nullptr;
            QLineEdit* tBox() override { return b; }
        } owner;
        owner.b = box;
        grid->resize(300, 120);
        GridLayout l;
        l.LayoutGrid = grid;
        l.LayoutOwner = &owner;
        // Must be set before applying, which then puts the captions in the header instead of in
        // row 0, making row 0 a data row.
        l.FixedHeading = true;
        l.GridLayoutInit(QStringLiteral("x"));
        l.GridLayoutAdd({QStringLiteral("指針"), {}, 1500, QStringLiteral("R"), true, QStringLiteral("T"), 2});
        l.GridLayoutApply();
        QCOMPARE(grid->rowCount(), 0);  // no row of captions: the header holds them
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("指針"));
        QCOMPARE(Qt::Alignment(grid->horizontalHeaderItem(0)->textAlignment()), Qt::AlignRight | Qt::AlignVCenter);
        grid->setRowCount(200);
        // The items are needed later: the cell's rectangle is looked up through its item.
        for (int r = 0; r < 200; ++r) grid->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // A far row is scrolled into view under the box.
        grid->setCurrentCell(150, 0);
        l.GridEditCell();
        const QRect cell = grid->visualItemRect(grid->item(150, 0));
        QVERIFY(grid->viewport()->rect().contains(cell));
        QCOMPARE(box->geometry().topLeft(), grid->viewport()->mapTo(&w, cell.topLeft()));

        QList<QPair<int, int>> after;
        // With this hook set, a commit reports the row and column just written and leaves the
        // current row alone, closing the box.
        l.AfterCommit = [&](int row, int col) { after.append({row, col}); };
        QTest::keyClicks(box, "7");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(grid->item(150, 0)->text(), QStringLiteral("7"));
        QCOMPARE(after, (QList<QPair<int, int>>{{150, 0}}));
        QCOMPARE(grid->currentRow(), 150);  // the move is the screen's now
        QVERIFY(!box->isVisible());
    }

    void comboEditorNeedsTheFormsComboBox()
    {
        // Index 2 is the third column, the names. The form supplies only a line edit, so asking
        // for a combo box must throw rather than open nothing.
        form->layout.LayoutCols[2].EditorKind = QStringLiteral("C");
        form->grid.setCurrentCell(1, 2);
        QVERIFY_THROWS_EXCEPTION(GridLayoutError, form->layout.GridEditCell());
    }

    void shot()
    {
        const QString dir = qEnvironmentVariable("KAVRO_SHOT_DIR");
        // Only saves a picture for viewing by eye, so it is skipped unless a target folder is
        // given.
        if (dir.isEmpty()) QSKIP("KAVRO_SHOT_DIR not set");
        open(2, 2);
        QTest::keyClicks(&form->box, "abc");
        QVERIFY(form->grab().save(dir + QStringLiteral("/GridEdit.png")));
    }
};

KAVRO_QTEST_MAIN(GridEditTest)
#include "GridEdit_qtest.moc"
