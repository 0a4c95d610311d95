// The meter readings of a month through the real form: keys, the edit box
// over the grid, saving, refusals, fromexe, the workbook and the focus rule.
#include "support/QtTestMain.h"
#include "entry/SlipG_frm.h"
#include "master/HelpDeal_frm.h"
#include "master/LookupForm.h"
#include "ReadingFixture.h"
#include "output/Workbook.h"
#include "platform/Clock.h"
#include "shell/ExcelExport.h"
#include "shell/TextBox.h"
#include "support/FormTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kavro;
using namespace kavro::test;

namespace {

// Indexes for ebox(). The enum is unscoped so that a name converts to the int that ebox() is
// called with; the order must match the form's boxes.
enum { Year, Month, Day, Area, Customer };
// Indexes for Btn(), 0 to 3. gridFollowsTheWindow() also walks the buttons by plain number, so a
// new button needs its loop bound raised too.
enum { Clear, Delete, Save, Excel };

// A cell that has no item reads as an empty string instead of dereferencing null, so a row can be
// compared before its cells are filled.
QString cell(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

// Joins the texts of one row in column order. Comparing the result with a literal list checks the
// number of columns as well as their contents.
QStringList row(QTableWidget* g, int r)
{
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c) out << cell(g, r, c);
    return out;
}

}  // namespace

class SlipGTest : public FormTest {
    Q_OBJECT

    std::unique_ptr<SlipG_frm> w_;
    // Members are destroyed in reverse order, which would drop the fixed date before the form.
    // cleanup() therefore resets both by hand, the form first.
    std::unique_ptr<FixedToday> today_;

    Database& db() { return tmp->db(); }

    // Types into the edit box over the current cell and presses Enter.
    void typeCell(const char* text)
    {
        // Works on whatever cell the box covers now, so the caller must have clicked a cell or
        // rely on where the last Enter moved it. A failed check returns from this helper alone:
        // the test is marked as failed, but the calling slot runs on.
        QLineEdit* box = w_->tBox();
        QVERIFY(box->isVisible());
        QVERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), box->text());  // typing replaces the cell's text
        QTest::keyClicks(box, QString::fromUtf8(text));
        QTest::keyClick(box, Qt::Key_Return);
    }
    void clickCell(int r, int c)
    {
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the table, whose origin lies outside the headers. The cell must have an item.
        QTableWidget* g = w_->List();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(r, c)).center());
        // Proves that the edit box sits exactly over the clicked cell. The cell's corner is mapped
        // from the viewport to the form, because the box's geometry is compared in the form's
        // coordinates.
        QCOMPARE(w_->tBox()->geometry().topLeft(), g->viewport()->mapTo(w_.get(), g->visualItemRect(g->item(r, c)).topLeft()));
    }
    // The area typed with Enter (its name and reading day shown), then 表示.
    void showArea(const char* area)
    {
        // setText() replaces what an earlier call left in the box, where key clicks would have to
        // deal with the old text. Year and month are taken as they stand in their boxes, so a test
        // that wants another month sets them first.
        w_->ebox(Area)->setFocus();
        w_->ebox(Area)->setText(QString::fromUtf8(area));
        QTest::keyClick(w_->ebox(Area), Qt::Key_Return);
        QTest::mouseClick(w_->Command1(), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        // begin() has to run before the first use of db(), and the rows are stored before the form
        // is built on that database.
        begin();
        // The date gives the year and month the form opens with: 2011 and 3.
        today_ = std::make_unique<FixedToday>(QDate(2011, 3, 9));
        // Area 1 has a reading day of its own, 25, which replaces the general day when the area is
        // entered. Area 2 is given none.
        AddArea(db(), 1, "東町", 25);
        AddArea(db(), 2, "西町");
        // The last argument is the place in the delivery order. Area 1 is therefore listed as
        // customers 2 (10), 1 (20), 5 (30), which differs from code order, so a grid sorted by
        // code would fail the tests.
        AddCustomer(db(), 1, "山田　太郎", 1, 20);
        AddCustomer(db(), 2, "佐藤　花子", 1, 10);
        AddCustomer(db(), 5, "株式会社 ガス器具センター", 1, 30);
        AddCustomer(db(), 3, "鈴木", 2, 10);
        // A band is lower bound, upper bound, base charge and unit price. The charges expected
        // below are base + (usage - lower bound) * unit price with the fraction of a yen dropped.
        AddBand(db(), 1, 0, 10, "1500", "475.5");
        AddBand(db(), 1, 11, 100, "6500", "450");
        AddReading(db(), 2011, 1, 1, "1000", "1234.5");  // February was not read
        AddReading(db(), 2011, 2, 2, "400", "500");
        AddReading(db(), 2011, 2, 5, "900", "1000");
        // This entry supplies the 20 that the day box shows until an area brings its own reading
        // day.
        db().exec(QStringLiteral("INSERT INTO zSysFunc (Code, contents) VALUES (3, '20')"));
        w_ = std::make_unique<SlipG_frm>(db());
        // hasFocus() is true only in the active window, so the form is shown and activated before
        // init() places the focus.
        ShowActive(*w_);
        w_->init();
    }
    void cleanup()
    {
        // The form goes first, while the fixed date and the database it was built on are still in
        // place; end() comes last.
        w_.reset();
        today_.reset();
        end();
    }

    void monthOfAnAreaTypedSavedAndShownAgain()
    {
        SlipG_frm& w = *w_;
        QCOMPARE(w.windowTitle(), QStringLiteral("検針入力"));
        // Focus arrives through the event loop after the window is activated, hence the waiting
        // form of the check.
        QTRY_VERIFY(w.ebox(Year)->hasFocus());
        QCOMPARE(w.ebox(Year)->text(), QStringLiteral("2011"));
        QCOMPARE(w.ebox(Month)->text(), QStringLiteral("3"));
        QCOMPARE(w.ebox(Day)->text(), QStringLiteral("20"));
        for (int i : {Year, Month, Day}) QTest::keyClick(w.ebox(i), Qt::Key_Return);
        QVERIFY(w.ebox(Area)->hasFocus());
        QTest::keyClicks(w.ebox(Area), QStringLiteral("1"));
        QTest::keyClick(w.ebox(Area), Qt::Key_Return);
        QCOMPARE(w.sRte()->text(), QStringLiteral("東町"));
        QCOMPARE(w.ebox(Day)->text(), QStringLiteral("25"));  // the area's reading day, on leaving it
        QVERIFY(w.ebox(Customer)->hasFocus());
        // Enter on an empty customer box is accepted and means the whole area.
        QTest::keyClick(w.ebox(Customer), Qt::Key_Return);
        QVERIFY(w.Command1()->hasFocus());
        QTest::keyClick(w.Command1(), Qt::Key_Return);  // 表示

        // Created from the latest earlier readings, in delivery order.
        QTableWidget* g = w.List();
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(g->horizontalHeaderItem(ColKonkai)->text(), QStringLiteral("今回検針値"));
        // The previous reading is the latest one stored before March: February's 500 for customer
        // 2, January's 1,234.5 for customer 1. The exchange cells show a lone point for zero.
        QCOMPARE(row(g, 0), (QStringList{"2", "佐藤　花子", "500.0", ".", ".", "0.0", "0.0", "0", "25"}));
        QCOMPARE(row(g, 1), (QStringList{"1", "山田　太郎", "1,234.5", ".", ".", "0.0", "0.0", "0", "25"}));
        QVERIFY(w.Command1()->isEnabled());
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->currentColumn(), int(ColKonkai));
        QCOMPARE(w.tBox()->text(), QStringLiteral("0.0"));

        typeCell("510.5");  // 10.5 is priced by the band 0-10
        // 510.5 - 500 = 10.5. The band 0-10 reaches up to the next lower bound, 11, so the charge
        // is 1500 + 10.5 * 475.5 = 6492.75, cut to 6,492.
        QCOMPARE(cell(g, 0, ColSuu), QStringLiteral("10.5"));
        QCOMPARE(cell(g, 0, ColGaku), QStringLiteral("6,492"));
        // Enter in the reading column moves the box one row down, so readings can be typed one
        // after the other.
        QCOMPARE(g->currentRow(), 1);

        // A meter exchanged: each Enter in the exchange cells recomputes the row.
        clickCell(1, ColKoukan);
        typeCell("1250");
        // The cell keeps the text as typed. The form "1,250." appears only when the stored month
        // is shown again, at the end of this test.
        QCOMPARE(cell(g, 1, ColKoukan), QStringLiteral("1250"));
        // With no new meter values yet, usage is the old meter's part alone: 1250 - 1234.5 = 15.5.
        // The band from 11 gives 6500 + (15.5 - 11) * 450 = 8,525.
        QCOMPARE(cell(g, 1, ColSuu), QStringLiteral("15.5"));
        QCOMPARE(cell(g, 1, ColGaku), QStringLiteral("8,525"));
        QCOMPARE(g->currentColumn(), int(ColKoukan));  // the box stays on the cell
        clickCell(1, ColKoukanGo);
        typeCell("2");
        clickCell(1, ColKonkai);
        typeCell("10");
        QCOMPARE(cell(g, 1, ColSuu), QStringLiteral("23.5"));  // (1250 - 1234.5) + 10 - 2
        // 6500 + (23.5 - 11) * 450 = 12,125.
        QCOMPARE(cell(g, 1, ColGaku), QStringLiteral("12,125"));
        QCOMPARE(g->currentRow(), 2);
        // The box already stands on row 2 after the Enter above. 1020 - 1000 = 20, priced as 6500
        // + 9 * 450 = 10,550.
        typeCell("1020");
        QCOMPARE(cell(g, 2, ColGaku), QStringLiteral("10,550"));
        // The last row: the focus goes to the area box.
        QVERIFY(w.ebox(Area)->hasFocus());
        QCOMPARE(w.ebox(Area)->selectedText(), QStringLiteral("1"));
        QVERIFY(!w.tBox()->isVisible());

        // The previous reading mended afterwards: usage and charge follow.
        clickCell(0, ColZenkai);
        typeCell("505");
        // 510.5 - 505 = 5.5, and 1500 + 5.5 * 475.5 = 4115.25 is cut to 4,115.
        QCOMPARE(cell(g, 0, ColSuu), QStringLiteral("5.5"));
        QCOMPARE(cell(g, 0, ColGaku), QStringLiteral("4,115"));
        // A reading day of its own for one row.
        clickCell(0, ColHi);
        typeCell("32");
        QVERIFY(w.tBox()->isVisible());  // not a day of March: the box stays
        QCOMPARE(cell(g, 0, ColHi), QStringLiteral("25"));
        // After a refusal the typed text is no longer sure to be selected, and typeCell() requires
        // a full selection, so it is made here by Ctrl+A.
        QTest::keyClick(w.tBox(), Qt::Key_A, Qt::ControlModifier);
        typeCell("8");
        QCOMPARE(cell(g, 0, ColHi), QStringLiteral("8"));

        QTest::mouseClick(w.Btn(Save), Qt::LeftButton);
        // A refusal or a failed save would have left a recorded call here. A save that succeeds
        // says nothing, empties the grid and goes back to the year box.
        QVERIFY(dialogs.calls.empty());
        QCOMPARE(g->rowCount(), 0);
        QVERIFY(w.ebox(Year)->hasFocus());
        QCOMPARE(w.ebox(Year)->selectedText(), QStringLiteral("2011"));
        // The first three entries are the readings seeded by init(), so mid(3) leaves March. The
        // fields are year, month, customer, previous reading, old meter's last value, new meter's
        // first value, current reading, usage, charge and day.
        QCOMPARE(AllReadings(db()).mid(3), (QStringList{"2011 3 1 1234.5 1250 2 10 23.5 12125 25",
                                                        "2011 3 2 505 0 0 510.5 5.5 4115 8",
                                                        "2011 3 5 1000 0 0 1020 20 10550 25"}));

        showArea("1");
        // Read back from the database. Row 0 keeps its own day 8 although the area's day is 25.
        QCOMPARE(row(g, 1), (QStringList{"1", "山田　太郎", "1,234.5", "1,250.", "2.", "10.0", "23.5", "12,125", "25"}));
        QCOMPARE(row(g, 0), (QStringList{"2", "佐藤　花子", "505.0", ".", ".", "510.5", "5.5", "4,115", "8"}));
        MaybeScreenshot(&w, QStringLiteral("SlipG_frm"));
    }

    void usageWithoutABandWaitsForATypedCharge()
    {
        SlipG_frm& w = *w_;
        showArea("1");
        typeCell("650");  // 150 m3: above the last band
        QCOMPARE(dialogs.alerts(),
                 QStringList{QStringLiteral("コード 2 の使用量 150.0 を料金表で計算できません。料金を入れて下さい。")});
        QTableWidget* g = w.List();
        QCOMPARE(cell(g, 0, ColSuu), QStringLiteral("150.0"));
        // An unpriced usage leaves the charge at 0 and moves the box to the charge cell of the
        // same row, not to the next row, so the charge can be typed at once.
        QCOMPARE(cell(g, 0, ColGaku), QStringLiteral("0"));
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->currentColumn(), int(ColGaku));
        MaybeScreenshot(&w, QStringLiteral("SlipG_frm_charge"));
        // Thousands separators are accepted on input. The typed charge is kept and the box stays
        // on its cell.
        typeCell("70,000");
        QCOMPARE(cell(g, 0, ColGaku), QStringLiteral("70,000"));
        QCOMPARE(g->currentColumn(), int(ColGaku));
        QTest::mouseClick(w.Btn(Save), Qt::LeftButton);
        // The typed charge must reach the database unchanged and not be worked out again during
        // the save.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Gaku FROM Dgd WHERE Nendo=2011 AND Getudo=3 AND Deal=2")).toCurrency(),
                 Cur("70000"));
    }

    void refusalsWriteNothing()
    {
        SlipG_frm& w = *w_;
        showArea("1");
        typeCell("600");
        // Taken after showArea(), because showing a month for the first time already stores its
        // rows. They are part of the state that the refusals must leave alone, and the last step
        // deletes them.
        const QStringList before = AllReadings(db());

        // The month box no longer names the grid's month.
        w.ebox(Month)->setText(QStringLiteral("4"));
        QTest::mouseClick(w.Btn(Save), Qt::LeftButton);
        QTest::mouseClick(w.Btn(Delete), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), (QStringList{QStringLiteral("年・月が表示中の検針と違います。表示し直してから保存して下さい。"),
                                                QStringLiteral("年・月が表示中の検針と違います。表示し直してから削除して下さい。")}));
        // The month is compared before the question about deleting is put, so a refused 削除 does
        // not ask first.
        QVERIFY(dialogs.questions().isEmpty());
        QCOMPARE(w.List()->rowCount(), 3);
        // No day for the date.
        dialogs.clear();
        w.ebox(Month)->setText(QStringLiteral("3"));
        w.ebox(Day)->clear();
        QTest::mouseClick(w.Btn(Save), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("検針日を正しく入れて下さい。")});
        // The refused save leaves the unsaved 600 in the grid, so the user can mend the day and
        // save again.
        QCOMPARE(cell(w.List(), 0, ColKonkai), QStringLiteral("600"));
        // 削除 answered "いいえ".
        dialogs.clear();
        // answer(true) picks the first option of the box, here "いいえ"; answer(false) picks the
        // second one, which goes ahead. The sense is the reverse of a yes/no flag.
        dialogs.answer(true);
        QTest::mouseClick(w.Btn(Delete), Qt::LeftButton);
        QCOMPARE(dialogs.questions(), QStringList{QStringLiteral("この月度の検針を削除します。")});
        QCOMPARE(w.List()->rowCount(), 3);
        QCOMPARE(AllReadings(db()), before);
        // An empty grid: nothing asked, nothing deleted.
        dialogs.clear();
        // Clearing empties the grid but leaves the stored month alone. With no rows shown, 削除 has
        // nothing to act on, whatever the boxes say.
        QTest::mouseClick(w.Btn(Clear), Qt::LeftButton);
        QCOMPARE(w.List()->rowCount(), 0);
        QTest::mouseClick(w.Btn(Delete), Qt::LeftButton);
        QVERIFY(dialogs.calls.empty());
        QCOMPARE(AllReadings(db()), before);

        // 削除 of the shown area's month.
        showArea("1");
        dialogs.answer(false);
        QTest::mouseClick(w.Btn(Delete), Qt::LeftButton);
        QCOMPARE(w.List()->rowCount(), 0);
        // What is left is exactly the three seeded readings: the March rows stored by showing the
        // area are gone, February's are untouched.
        QCOMPARE(AllReadings(db()), before.mid(0, 3));
    }

    void typedNumbersAreConvertedOrRefusedInTheirCell()
    {
        SlipG_frm& w = *w_;
        showArea("1");
        QTableWidget* g = w.List();
        const QStringList before = AllReadings(db());

        // Twenty digits: refused naming the line and the column; the box stays
        // on the cell with the text, the cell and the stored rows unchanged.
        typeCell("12345678901234567890");
        QCOMPARE(dialogs.alerts(),
                 QStringList{QStringLiteral("1行目（コード 2）の今回検針値「12345678901234567890」は大きすぎて保存できません。")});
        QVERIFY(w.tBox()->isVisible());
        QVERIFY(w.tBox()->hasFocus());
        QCOMPARE(w.tBox()->text(), QStringLiteral("12345678901234567890"));
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(cell(g, 0, ColKonkai), QStringLiteral("0.0"));
        test::MaybeScreenshot(&w, QStringLiteral("SlipG_frm_refused"));

        // Full-width digits, as an input method commits them, are the number.
        dialogs.clear();
        w.tBox()->selectAll();
        test::CommitText(w.tBox(), QStringLiteral("６００"));
        QTest::keyClick(w.tBox(), Qt::Key_Return);
        QVERIFY(dialogs.calls.empty());
        QCOMPARE(cell(g, 0, ColKonkai), QStringLiteral("600"));
        QCOMPARE(cell(g, 0, ColSuu), QStringLiteral("100.0"));
        QCOMPARE(g->currentRow(), 1);  // on to the next customer

        // A charge without any digit is refused too.
        clickCell(1, ColGaku);
        typeCell("abc");
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("2行目（コード 1）の料金「abc」は数字で入れてください。")});
        QCOMPARE(AllReadings(db()), before);
        QTest::keyClick(w.tBox(), Qt::Key_Escape);
        QTest::mouseClick(w.Btn(Save), Qt::LeftButton);
        QVERIFY(AllReadings(db()).contains(QStringLiteral("2011 3 2 500 0 0 600 100 46550 25")));
    }

    void fromexeOpensOneCustomersMonth()
    {
        SlipG_frm& w = *w_;
        // A mark that a clearing would wipe out: it shows that a call with month 0 or customer 0
        // returns before it touches the form.
        w.ebox(Area)->setText(QStringLiteral("2"));
        w.fromexe(2011, 0, 1);
        w.fromexe(2011, 3, 0);
        QCOMPARE(w.ebox(Area)->text(), QStringLiteral("2"));  // nothing, not even a clearing
        QCOMPARE(w.List()->rowCount(), 0);

        w.fromexe(2011, 2, 5);
        QCOMPARE(w.ebox(Year)->text(), QStringLiteral("2011"));
        QCOMPARE(w.ebox(Month)->text(), QStringLiteral("2"));
        QCOMPARE(w.ebox(Customer)->text(), QStringLiteral("5"));
        QCOMPARE(w.ebox(Area)->text(), QString());
        QCOMPARE(w.List()->rowCount(), 1);
        // A stored month is shown as it was saved. Usage and charge stay at 0 although 1,000 - 900
        // would give 100; they are recomputed when a cell is edited.
        QCOMPARE(row(w.List(), 0), (QStringList{"5", "株式会社 ガス器具センター", "900.0", ".", ".", "1,000.0", "0.0", "0", ""}));
        QVERIFY(w.tBox()->isVisible());

        // 削除 with the area box empty: the one customer shown, not the
        // customers without an area nor the area's others.
        AddCustomer(db(), 8, "無地区", 0, 10);
        AddReading(db(), 2011, 2, 8, "10", "20");
        dialogs.answer(false);
        QTest::mouseClick(w.Btn(Delete), Qt::LeftButton);
        QCOMPARE(dialogs.questions(), QStringList{QStringLiteral("この月度の検針を削除します。")});
        // The subquery sorts before group_concat() joins, which gives the codes in a fixed order.
        // Customer 5 is gone; 2, of the same area 1, and 8 remain.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(Deal) FROM (SELECT Deal FROM Dgd WHERE Nendo=2011 AND "
                                            "Getudo=2 ORDER BY Deal)")).toString(),
                 QStringLiteral("2,8"));
        QCOMPARE(w.List()->rowCount(), 0);
    }

    void customersOfTheAreaWithoutARowAreNamed()
    {
        SlipG_frm& w = *w_;
        showArea("1");
        // The first showing stored rows for customers 2, 1 and 5, and clearing leaves them stored.
        // Customer 4 joins the area afterwards, so the second showing finds an existing month that
        // lacks this customer.
        QTest::mouseClick(w.Btn(Clear), Qt::LeftButton);
        AddCustomer(db(), 4, "高橋", 1, 40);
        showArea("1");
        QCOMPARE(w.List()->rowCount(), 3);
        QCOMPARE(dialogs.alerts(),
                 QStringList{QStringLiteral("次の得意先にはこの月の検針がありません。コードを入れて表示すると作成します。\n4 高橋")});
        // For a month that already has rows, the missing customer is named but no row is created.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Dgd WHERE Deal=4")).toInt64(), 0);
        QVERIFY(w.tBox()->isVisible());  // the grid is ready for the readings all the same
    }

    void lookupsWriteTheCodeAndActAsEnter()
    {
        SlipG_frm& w = *w_;
        // The list's first row is chosen, as a click on it would (the customer search after さがす).
        const LookupShow old = SetLookupShow([](LookupForm& list) {
            // The customer search has no rows until its query is run, so MakeSql() must come
            // before row 0 is chosen. The area list is used as it opens.
            if (auto* deals = qobject_cast<HelpDeal_frm*>(&list)) deals->MakeSql();
            list.List_Click(0);
        });
        w.F6_Click(0);
        QCOMPARE(w.ebox(Area)->text(), QStringLiteral("1"));
        QCOMPARE(w.sRte()->text(), QStringLiteral("東町"));
        // Choosing an area does what Enter in its box does: the name is shown and the focus moves
        // on to the customer box.
        QVERIFY(w.ebox(Customer)->hasFocus());
        w.F6_Click(1);
        QCOMPARE(w.ebox(Customer)->text(), QStringLiteral("2"));
        QVERIFY(w.Command1()->hasFocus());
        // The handler is set outside the form and outlives it, so the former one is put back for
        // the tests that follow.
        SetLookupShow(old);
    }

    void excelExportReadBack()
    {
        SlipG_frm& w = *w_;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("readings.xlsx"));
        int exports = 0;
        // Replaces the form's export so that the workbook goes to the temporary directory and the
        // calls can be counted. The lambda must return void, because QVERIFY leaves by a plain
        // return.
        w.exporter = [&](const QString& t, const QString& c1, const QString& c2, QTableWidget* g) {
            ++exports;
            QVERIFY(WriteGridWorkbook(path, t, c1, c2, GridContents(*g), QDate(2011, 3, 9)));
        };
        QTest::mouseClick(w.Btn(Excel), Qt::LeftButton);  // nothing shown: nothing exported
        QCOMPARE(exports, 0);

        w.ebox(Area)->setFocus();
        QTest::keyClicks(w.ebox(Area), QStringLiteral("1"));
        QTest::keyClick(w.ebox(Area), Qt::Key_Return);
        QTest::mouseClick(w.Command1(), Qt::LeftButton);
        // The separator must be parsed away. Usage becomes 1234.5 - 500 = 734.5, above the last
        // band, so the charge stays 0 and an alert is recorded, which this test does not look at.
        typeCell("1,234.5");
        QTest::mouseClick(w.Btn(Excel), Qt::LeftButton);
        QCOMPARE(exports, 1);

        Workbook wb(path);
        QCOMPARE(wb.cellText(QStringLiteral("A1")), QStringLiteral("作成日 : 2011/03/09"));
        QCOMPARE(wb.cellText(QStringLiteral("D2")), QStringLiteral("検針入力一覧"));
        // The heading carries 25, the day that entering the area put into the day box, and not the
        // general 20.
        QCOMPARE(wb.cellText(QStringLiteral("A4")), QStringLiteral("ルート : 1 : 東町     2011/3/25"));
        const QString cols = QStringLiteral("ABCDEFGHI");
        // Row 6 of the sheet holds the headings, and grid row r lands in sheet row r + 7.
        for (int c = 0; c < 9; ++c)
            QCOMPARE(wb.cellText(cols[c] + QStringLiteral("6")), w.List()->horizontalHeaderItem(c)->text());
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 9; ++c) {
                const QString addr = cols[c] + QString::number(r + 7);
                QString shown = cell(w.List(), r, c);
                if (c == ColName) {
                    QCOMPARE(wb.cellText(addr), shown);
                    // The name has to be a text cell, even when a name could be read as a number.
                    QVERIFY(!wb.cellIsNumber(addr));
                    continue;
                }
                shown.remove(u',');
                // Numbers lose the separators that are only for display and must be real numeric
                // cells. An empty cell or the lone point for zero must not become a number.
                const bool number = !shown.isEmpty() && shown != QStringLiteral(".");
                QCOMPARE(wb.cellIsNumber(addr), number);
                if (number) QCOMPARE(wb.cellText(addr).toDouble(), shown.toDouble());
            }
        QCOMPARE(wb.cellText(QStringLiteral("F7")).toDouble(), 1234.5);
        // The three customers fill rows 7 to 9, so row 10 has to be empty.
        QCOMPARE(wb.cellText(QStringLiteral("A10")), QString());
    }

    void keyboardArrivalSelectsAndAClickDoesNot()
    {
        SlipG_frm& w = *w_;
        QTRY_VERIFY(w.ebox(Year)->hasFocus());
        QCOMPARE(w.ebox(Year)->selectedText(), QStringLiteral("2011"));
        // One key press: the box it is sent to, the key with its modifiers, the box that must get
        // the focus, and the text that must then be selected.
        struct Step { int in; int key; int mods; int lands; const char* selected; };
        const Step steps[] = {
            {Year, Qt::Key_Return, Qt::NoModifier, Month, "3"},
            {Month, Qt::Key_Tab, Qt::NoModifier, Day, "20"},
            {Day, Qt::Key_Up, Qt::NoModifier, Month, "3"},
            {Month, Qt::Key_Backtab, Qt::ShiftModifier, Year, "2011"},
        };
        // The steps form a chain: each one starts in the box where the one before landed, so their
        // order matters.
        for (const Step& s : steps) {
            QTest::keyClick(w.ebox(s.in), Qt::Key(s.key), Qt::KeyboardModifiers(s.mods));
            QVERIFY(w.ebox(s.lands)->hasFocus());
            QCOMPARE(w.ebox(s.lands)->selectedText(), QString::fromUtf8(s.selected));
        }
        // A click places the cursor and selects nothing.
        QTest::mouseClick(w.ebox(Day), Qt::LeftButton, {}, QPoint(4, w.ebox(Day)->height() / 2));
        QVERIFY(w.ebox(Day)->hasFocus());
        QVERIFY(!w.ebox(Day)->hasSelectedText());
        // A refused check keeps the box, its text selected.
        w.ebox(Year)->setText(QStringLiteral("1999"));
        QTest::mouseClick(w.ebox(Year), Qt::LeftButton);
        // The click removes the selection first. Otherwise the check after Enter could pass on a
        // selection that was there before the refusal.
        QVERIFY(!w.ebox(Year)->hasSelectedText());
        QTest::keyClick(w.ebox(Year), Qt::Key_Return);
        QVERIFY(w.ebox(Year)->hasFocus());
        QCOMPARE(w.ebox(Year)->selectedText(), QStringLiteral("1999"));
        QTest::mouseClick(w.Command1(), Qt::LeftButton);  // 表示 refuses the year too
        QVERIFY(w.ebox(Year)->hasFocus());
        QCOMPARE(w.ebox(Year)->selectedText(), QStringLiteral("1999"));
        w.ebox(Day)->setText(QStringLiteral("32"));
        QTest::mouseClick(w.ebox(Day), Qt::LeftButton);
        QTest::keyClick(w.ebox(Day), Qt::Key_Return);
        QCOMPARE(w.ebox(Day)->selectedText(), QStringLiteral("32"));
        // After a clearing.
        QTest::mouseClick(w.Btn(Clear), Qt::LeftButton);
        QVERIFY(w.ebox(Year)->hasFocus());
        // Clearing puts back the opening values: 1999 gives way to 2011, and the refused day 32 to
        // the general day 20.
        QCOMPARE(w.ebox(Year)->selectedText(), QStringLiteral("2011"));
        QCOMPARE(w.ebox(Day)->text(), QStringLiteral("20"));
    }

    void gridFollowsTheWindow()
    {
        SlipG_frm& w = *w_;
        showArea("1");
        const QSize grid = w.List()->size();
        // Distance from the top of the buttons to the lower edge of the form. It must stay the
        // same at any height.
        const int belowButtons = w.height() - w.Btn(Save)->y();
        const QPoint box = w.ebox(Area)->pos();
        w.resize(w.width() + 60, w.height() + 40);
        // The layout follows the resize event, so the new size is waited for. The grid takes the
        // whole growth, 60 by 40, while the input boxes stay where they were.
        QTRY_COMPARE(w.List()->size(), grid + QSize(60, 40));
        for (int i = 0; i < 4; ++i) QCOMPARE(w.Btn(i)->y(), w.height() - belowButtons);
        QCOMPARE(w.ebox(Area)->pos(), box);
        // Smaller than the margins: the grid keeps its size, the buttons still follow.
        w.resize(20, 20);
        QTRY_COMPARE(w.height(), 20);
        // The grid keeps the last size that was possible, the enlarged one, and does not go back
        // to its first size.
        QCOMPARE(w.List()->size(), grid + QSize(60, 40));
        QCOMPARE(w.Btn(Clear)->y(), 20 - belowButtons);
    }
};

KAVRO_QTEST_MAIN(SlipGTest)
#include "SlipG_qtest.moc"
