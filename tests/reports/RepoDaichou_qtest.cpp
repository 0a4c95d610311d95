// The consumer ledger through its real form: the ledger built by keys and by
// the customer search, a click into each kind of line opening its screen at
// the line's record, the export, both deletions and their refusals, and
// the relayout.
#include "entry/SlipG_frm.h"
#include "entry/SlipN2_frm.h"
#include "entry/Slip_frm.h"
#include "master/LookupImage.h"
#include "platform/Clock.h"
#include "reports/RepoDaichou_frm.h"
#include "shell/ExcelExport.h"
#include "shell/TextBox.h"
#include "support/QtTestMain.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "LedgerFixture.h"
#include "entry/EntryFormTest.h"

using namespace kavro;
using namespace kavro::test;

namespace {

// Indexes for ebox(), in the form's own numbering: the first three choose the ledger, the last two
// the month to delete. The loop over 0 to 4 that follows init relies on these being all five
// boxes.
enum { Year, Month, Customer, DelYear, DelMonth };

// A cell without an item reads as an empty text, so a missing cell fails its comparison instead of
// crashing the run.
QString cell(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

// Two empty texts compare equal as well, so this proves a selection only for a box known to hold
// something.
bool selectedAll(QLineEdit* box) { return box->selectedText() == box->text(); }

}  // namespace

// Each slot runs on a fresh copy of the fixture. Keyed from 2011/4, customer 7's ledger has ten
// rows, and the row numbers in the slots count on this order: 0 the opening, 1 April's reading, 2
// and 3 the lines of slip 11, 4 slip 12, 5 receipt 5, 6 May's reading, 7 and 8 the slips of 10
// May, 9 receipt 6. A row added to the fixture for customer 7 shifts them.
class LedgerForm : public EntryFormTest {
    Q_OBJECT

    std::unique_ptr<FixedToday> today_;
    std::unique_ptr<RepoDaichou_frm> w_;
    // The three screens a click can open belong to the test; the ledger gets only plain pointers
    // to them through its callbacks.
    std::unique_ptr<SlipG_frm> readings_;
    std::unique_ptr<Slip_frm> sales_;
    std::unique_ptr<SlipN2_frm> receipts_;
    // Counts the calls of the three screen callbacks, so that a click which must open nothing can
    // be told from one that opens a screen.
    int opened_ = 0;

    Database& db() { return tmp->db(); }

    // The ledger for customer 7 from 2011/4, keyed.
    void keyLedger()
    {
        // Only the first box is focused by hand. Each Enter has to move on to the next box, and
        // the Enter in the customer box builds the grid.
        w_->ebox(Year)->setFocus();
        typeEnter(QStringLiteral("2011"));
        typeEnter(QStringLiteral("4"));
        typeEnter(QStringLiteral("7"));
    }
    // The cell must hold an item and be in view, because the click goes to the middle of the
    // rectangle where it is drawn.
    void clickCell(int r, int c)
    {
        QTableWidget* g = w_->List();
        // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not
        // to the table, whose headers would shift it.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(r, c)).center());
    }

private Q_SLOTS:
    // Qt Test runs init before and cleanup after each test slot; neither is a test itself.
    void init()
    {
        begin();
        // The date is fixed before any form is built, so that nothing a form takes from today
        // depends on the day of the run.
        today_ = std::make_unique<FixedToday>(QDate(2011, 6, 10));
        AddLedgerData(db());
        readings_ = std::make_unique<SlipG_frm>(db());
        sales_ = std::make_unique<Slip_frm>(db());
        receipts_ = std::make_unique<SlipN2_frm>(db());
        w_ = std::make_unique<RepoDaichou_frm>(db());
        // One fixture object serves all slots, so the count of the slot before has to be cleared.
        opened_ = 0;
        // As the main menu lends its screens: shown modeless, not initialised.
        w_->readingsScreen = [this] {
            ++opened_;
            readings_->show();
            return readings_.get();
        };
        w_->salesScreen = [this] {
            ++opened_;
            sales_->show();
            return sales_.get();
        };
        w_->receiptsScreen = [this] {
            ++opened_;
            receipts_->show();
            return receipts_.get();
        };
        // The window is shown and active before init, since init puts the focus in the year box
        // and keys reach only a focused widget.
        ShowActive(*w_);
        w_->init();
    }
    void cleanup()
    {
        // The ledger goes first, as its callbacks point at the three screens. All the forms were
        // built on db(), so they go before end().
        w_.reset();
        readings_.reset();
        sales_.reset();
        receipts_.reset();
        today_.reset();
        end();
    }

    void theLedgerByKeys()
    {
        RepoDaichou_frm& w = *w_;
        QCOMPARE(w.windowTitle(), QStringLiteral("消費先台帳"));
        QCOMPARE(focused(), w.ebox(Year));
        QTableWidget* g = w.List();
        QCOMPARE(g->rowCount(), 0);
        const QStringList heads{"伝No", "日付", "品名", "指針", "数量", "単価", "金額", "入金", "残高"};
        for (int c = 0; c < heads.size(); ++c) QCOMPARE(g->horizontalHeaderItem(c)->text(), heads[c]);
        // The kind of a line is kept in the grid itself, in a column the user doesn't see.
        QVERIFY(g->isColumnHidden(LedKind));
        QCOMPARE(g->horizontalHeaderItem(LedDno)->background().color(), QColor(0, 255, 255));

        w.ebox(Year)->setFocus();
        typeEnter(QStringLiteral("2011"));
        QCOMPARE(focused(), w.ebox(Month));
        typeEnter(QStringLiteral("4"));
        QCOMPARE(focused(), w.ebox(Customer));
        QCOMPARE(g->rowCount(), 0);  // the year and month boxes build nothing
        typeEnter(QStringLiteral("7"));
        QCOMPARE(focused(), w.ebox(Customer));  // the focus stays for the next customer
        QCOMPARE(w.sNamae()->text(), QStringLiteral("山田　太郎"));
        QCOMPARE(g->rowCount(), 10);
        // April's own totals row opens the ledger with 12,000, not the 10,000 that March would
        // carry over.
        QCOMPARE(cell(g, 0, LedZan), QStringLiteral("12,000"));
        QCOMPARE(cell(g, 1, LedMeter), QStringLiteral("1,234.5"));
        QCOMPARE(cell(g, 4, LedSuu), QStringLiteral("1.5"));
        // The three lines of receipt 5 make one ledger line: 1,000 + 2,000 + 2,000.
        QCOMPARE(cell(g, 5, LedNyukin), QStringLiteral("5,000"));
        // The balance runs on unrounded: 12,000 + 3,456.7 + 800 + 2,468 + 1,500 - 5,000 = 15,224.7
        // after April, then + 2,100 + 500 + 300 - 4,000 = 14,124.7, shown as 14,125.
        QCOMPARE(cell(g, 9, LedZan), QStringLiteral("14,125"));
        // The mask drops the vertical flags, which the item may carry as well and which don't
        // matter here.
        QCOMPARE(g->item(4, LedHinNamae)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
        QCOMPARE(g->item(4, LedZan)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        QCOMPARE(g->item(4, LedHizuke)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
        MaybeScreenshot(&w, QStringLiteral("RepoDaichou_frm_ledger"));

        // Up goes back; a code of nobody shows one blank and an empty grid.
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), w.ebox(Month));
        QVERIFY(selectedAll(w.ebox(Month)));
        w.ebox(Customer)->setFocus();
        w.ebox(Customer)->selectAll();
        typeEnter(QStringLiteral("999"));
        QCOMPARE(w.sNamae()->text(), QStringLiteral(" "));
        QCOMPARE(g->rowCount(), 0);

        // init clears everything.
        keyLedger();
        QCOMPARE(g->rowCount(), 10);
        w.init();
        for (int i = 0; i < 5; ++i) QCOMPARE(w.ebox(i)->text(), QString());
        // After init the name is empty, unlike the single blank that an unknown code leaves.
        QCOMPARE(w.sNamae()->text(), QString());
        QCOMPARE(g->rowCount(), 0);
        QCOMPARE(focused(), w.ebox(Year));
    }

    void theCustomerSearchBuildsAtOnce()
    {
        // While this object lives, the customer search is answered with its first row, here
        // customer 7.
        FirstRowLookups firstRow;
        // The boxes are filled without Enter, so the ledger below can only come from the search
        // button.
        w_->ebox(Year)->setText(QStringLiteral("2011"));
        w_->ebox(Month)->setText(QStringLiteral("5"));
        QTest::mouseClick(w_->F6(0), Qt::LeftButton);
        QCOMPARE(w_->ebox(Customer)->text(), QStringLiteral("7"));
        QCOMPARE(w_->sNamae()->text(), QStringLiteral("山田　太郎"));
        // The opening, May's reading, slips 14 and 15, and receipt 6.
        QCOMPARE(w_->List()->rowCount(), 5);
        // May has no totals row: the opening is what April carries into it.
        QCOMPARE(cell(w_->List(), 0, LedZan), QStringLiteral("15,225"));
    }

    void aClickOpensTheLinesRecord()
    {
        keyLedger();
        // Another code typed without Enter: the lines still belong to 7.
        w_->ebox(Customer)->setText(QStringLiteral("8"));

        clickCell(1, LedHizuke);  // not the 伝No cell
        clickCell(0, LedDno);     // the opening line
        // Neither click may open a screen: one is outside the 伝No column, the other on a line that
        // has no record behind it.
        QCOMPARE(opened_, 0);

        clickCell(6, LedDno);  // May's reading
        QCOMPARE(opened_, 1);
        QVERIFY(readings_->isVisible());
        QCOMPARE(readings_->ebox(0)->text(), QStringLiteral("2011"));
        QCOMPARE(readings_->ebox(1)->text(), QStringLiteral("5"));
        // The 7 comes from the ledger as it was built, not from the 8 now standing in the customer
        // box.
        QCOMPARE(readings_->ebox(4)->text(), QStringLiteral("7"));
        QCOMPARE(readings_->List()->rowCount(), 1);
        QCOMPARE(cell(readings_->List(), 0, ColCode), QStringLiteral("7"));
        QCOMPARE(cell(readings_->List(), 0, ColKonkai), QStringLiteral("1,300.0"));

        // Row 3 is the second line of the slip, yet the whole slip must open with its lines in
        // their own order, though the fixture inserts the second one first.
        clickCell(3, LedDno);  // slip 11, whichever of its lines
        QVERIFY(sales_->isVisible());
        QCOMPARE(sales_->ebox(SlipRules::Dno)->text(), QStringLiteral("11"));
        QCOMPARE(sales_->ebox(SlipRules::NameBox(1))->text(), QStringLiteral("ガス栓"));
        QCOMPARE(sales_->ebox(SlipRules::NameBox(2))->text(), QStringLiteral("調整器"));
        QCOMPARE(sales_->sNamae()->text(), QStringLiteral("山田　太郎"));

        clickCell(5, LedDno);  // receipt 5 with its three lines
        QVERIFY(receipts_->isVisible());
        QCOMPARE(receipts_->ebox(SlipN2Rules::Number)->text(), QStringLiteral("5"));
        QCOMPARE(receipts_->eGaku(0)->text(), QStringLiteral("1,000"));
        QCOMPARE(receipts_->eGaku(2)->text(), QStringLiteral("2,000"));
        QCOMPARE(receipts_->eGaku(1)->text(), QStringLiteral("2,000"));
        // Three good clicks, one call each; the two idle clicks at the start added nothing.
        QCOMPARE(opened_, 3);

        // The ledger stays as it was, beside the opened screens.
        QCOMPARE(w_->List()->rowCount(), 10);
    }

    void theExport()
    {
        QString title, cond1, cond2;
        ExportGrid grid;
        int calls = 0;
        // Stands in for the real export. The grid is read during the call, so the checks below
        // work on what was handed over at that moment.
        w_->exporter = [&](const QString& t, const QString& c1, const QString& c2, QTableWidget* g) {
            ++calls;
            title = t;
            cond1 = c1;
            cond2 = c2;
            grid = GridContents(*g);
        };
        QTest::mouseClick(w_->excelCmd(), Qt::LeftButton);
        QCOMPARE(calls, 0);  // an empty grid exports nothing
        keyLedger();
        QTest::mouseClick(w_->excelCmd(), Qt::LeftButton);
        QCOMPARE(calls, 1);
        QCOMPARE(title, QStringLiteral("消費先台帳"));
        QCOMPARE(cond1, QStringLiteral("7 : 山田　太郎"));
        QCOMPARE(cond2, QStringLiteral("2011/4以降"));
        // One heading row and the ten ledger lines.
        QCOMPARE(grid.rows.size(), size_t(11));
        QCOMPARE(grid.rows[0][LedDno], QStringLiteral("伝No"));
        // The kind column stays out of the workbook; the others go in.
        QCOMPARE(grid.columns[LedKind].widthTwips, 0);
        QVERIFY(grid.columns[LedHinNamae].widthTwips > 10);
    }

    void bothDeletionsThroughTheForm()
    {
        RepoDaichou_frm& w = *w_;
        keyLedger();
        QCOMPARE(w.List()->rowCount(), 10);

        // 全削除 by keys: Enter from the month box reaches the button.
        w.ebox(DelYear)->setFocus();
        typeEnter(QStringLiteral("2011"));
        QCOMPARE(focused(), w.ebox(DelMonth));
        typeEnter(QStringLiteral("4"));
        QCOMPARE(focused(), static_cast<QWidget*>(w.Command()));
        // The answer is queued before the key, because the question is asked while Enter is being
        // handled. True is the first button, いいえ, and false the second, 削除.
        dialogs.answer(true);  // いいえ
        enter();
        QCOMPARE(dialogs.questions(), QStringList{QStringLiteral("この対象年月のデータを削除しますか？")});
        QCOMPARE(w.ebox(DelYear)->text(), QStringLiteral("2011"));  // the boxes stay
        // The April readings of customers 7 and 8 are both still there.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Dgd WHERE Getudo=4")).toInt(), 2);

        dialogs.clear();
        dialogs.answer(false);  // 削除
        // The year and month still in the boxes are used again, which is why a refusal must not
        // clear them.
        QTest::mouseClick(w.Command(), Qt::LeftButton);
        for (const char* t : {"Dgd", "Dud", "Dny", "TtoD"})
            QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nendo=2011 AND Getudo=4").arg(t)).toInt(), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Dgd WHERE Getudo=5")).toInt(), 1);
        QCOMPARE(w.ebox(DelYear)->text(), QString());
        QCOMPARE(w.ebox(DelMonth)->text(), QString());
        // Rebuilt: May only, opened from March's carry.
        QCOMPARE(w.List()->rowCount(), 5);
        // With April's totals row gone, the opening falls back on March: 8,000 + 2,000 + 500 - 500
        // = 10,000.
        QCOMPARE(cell(w.List(), 0, LedZan), QStringLiteral("10,000"));
        QCOMPARE(cell(w.List(), 1, LedHizuke), QStringLiteral("2011/05"));
        QVERIFY(dialogs.allAnswered());

        // 指定得意先削除: without a customer nothing is asked; a month of 13 is
        // refused before any question, the month box selected.
        dialogs.clear();
        w.ebox(DelYear)->setText(QStringLiteral("2011"));
        w.ebox(DelMonth)->setText(QStringLiteral("5"));
        w.ebox(Customer)->clear();
        QTest::mouseClick(w.siteiCmd(), Qt::LeftButton);
        // No question and no alert either: an empty customer box ends the matter silently.
        QVERIFY(dialogs.calls.empty());
        w.ebox(Customer)->setText(QStringLiteral("7"));
        w.ebox(DelMonth)->setText(QStringLiteral("13"));
        QTest::mouseClick(w.siteiCmd(), Qt::LeftButton);
        const QStringList alerts = dialogs.alerts();
        QCOMPARE(alerts, QStringList{QStringLiteral("削除する年月を正しく入れて下さい。")});
        QVERIFY(dialogs.questions().isEmpty());
        QCOMPARE(focused(), w.ebox(DelMonth));
        QVERIFY(selectedAll(w.ebox(DelMonth)));

        // May of customer 7 with its direct debit; customer 8's rows stay.
        dialogs.clear();
        // The fixture has no May row for customer 8. Without this one, a deletion that wrongly
        // took every customer would look the same as the right one.
        db().exec(QStringLiteral("INSERT INTO Dgd (Nendo, Getudo, Deal, Gaku) VALUES (2011, 5, 8, 1)"));
        w.ebox(DelMonth)->setText(QStringLiteral("5"));
        dialogs.answer(false);
        QTest::mouseClick(w.siteiCmd(), Qt::LeftButton);
        QCOMPARE(dialogs.questions().size(), 1);
        // The one direct debit is receipt 6, the fixture's only receipt of kind 2.
        QVERIFY(dialogs.questions()[0].startsWith(QStringLiteral("この対象年月 7 のデータを削除しますか？\n口座振替の入金 1 件")));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Dgd WHERE Getudo=5")).toInt(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Deal FROM Dgd WHERE Getudo=5")).toInt(), 8);
        QCOMPARE(w.List()->rowCount(), 0);  // nothing left of 7 from April on
        QCOMPARE(w.ebox(DelMonth)->text(), QString());
    }

    void aDeletionThatFailsLeavesTheMonthAndTheBoxes()
    {
        RepoDaichou_frm& w = *w_;
        keyLedger();
        // In SQLite, ABORT undoes only the statement that failed and leaves the transaction open.
        // Rows already deleted from other tables come back only if the program rolls back itself.
        db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON TtoD BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // One sum over the four tables shows a loss in any of them. The fixture gives 20 rows, of
        // which 12 are April's, so a full deletion would leave 8.
        const auto count = [this] {
            return db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Dgd) + (SELECT COUNT(*) FROM Dud) + "
                                              "(SELECT COUNT(*) FROM Dny) + (SELECT COUNT(*) FROM TtoD)")).toInt();
        };
        const int before = count();
        w.ebox(DelYear)->setText(QStringLiteral("2011"));
        w.ebox(DelMonth)->setText(QStringLiteral("4"));
        dialogs.answer(false);  // 削除
        QTest::mouseClick(w.Command(), Qt::LeftButton);
        // The program's handler said so; nothing of the month went.
        QCOMPARE(dialogs.questions().size(), 1);
        QCOMPARE(dialogs.alerts().size(), 1);
        QCOMPARE(count(), before);
        QVERIFY(!db().inTransaction());
        // A failed deletion keeps the boxes, where a successful one clears them, so the user can
        // try again without typing.
        QCOMPARE(w.ebox(DelYear)->text(), QStringLiteral("2011"));
        QCOMPARE(w.ebox(DelMonth)->text(), QStringLiteral("4"));
        QCOMPARE(w.List()->rowCount(), 10);
    }

    void theGridFollowsTheWindow()
    {
        RepoDaichou_frm& w = *w_;
        // Sizes and distances are taken before the resize; the buttons and deletion boxes must
        // keep theirs from the bottom edge, the year box its place at the top.
        const QSize grid = w.List()->size();
        const int fromBottom = w.height() - w.Command()->y();
        const int boxFromBottom = w.height() - w.ebox(DelYear)->y();
        const QPoint top = w.ebox(Year)->pos();
        w.resize(w.width() + 120, w.height() + 90);
        // The new layout may come only with a later event, so this waits for it. The plain
        // comparisons after it rely on that wait.
        QTRY_COMPARE(w.List()->size(), grid + QSize(120, 90));
        QCOMPARE(w.height() - w.Command()->y(), fromBottom);
        QCOMPARE(w.height() - w.siteiCmd()->y(), fromBottom);
        QCOMPARE(w.height() - w.ebox(DelYear)->y(), boxFromBottom);
        QCOMPARE(w.height() - w.ebox(DelMonth)->y(), boxFromBottom);
        QCOMPARE(w.ebox(Year)->pos(), top);
    }
};

// Supplies the program's main for this class. The moc include has to follow because a Q_OBJECT
// class defined in a .cpp file needs its generated code in the same file.
KAVRO_QTEST_MAIN(LedgerForm)
#include "RepoDaichou_qtest.moc"
