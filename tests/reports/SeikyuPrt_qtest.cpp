// The invoice issue screen through its real form: the opening, the Enter
// path with its look-ups and the grid filled from the last box, the issue
// date's completion, the marks by click and by button, the lookups, the
// export, and init again.
#include "master/HelpDeal_frm.h"
#include "master/LookupForm.h"
#include "platform/Clock.h"
#include "reports/InvoiceFixture.h"
#include "reports/SeikyuPrt_frm.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "support/FormTest.h"
#include "support/QtTestMain.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace kavro;
using F = kavro::SeikyuPrt_frm;

// Q_OBJECT in a .cpp file needs the SeikyuPrt_qtest.moc include at the end, or the slots are not
// found. Each test slot builds its own form over the database filled by fixture(), so no slot
// depends on what another did.
class SeikyuPrtForm : public test::FormTest {
    Q_OBJECT
private:
    // The grid sorts by area, then by the fourth argument of customer(), so the lines come as 20,
    // 10, 30. The amount due is the first figure of totals() less the fourth plus the second and
    // third: 8,000 for 10, 2,000 for 20 and a credit of 1,000 for 30. Customer 20 wants no invoice
    // and gets no proposed mark although he owes money.
    void fixture()
    {
        Database& db = tmp->db();
        db.exec(QStringLiteral("INSERT INTO Rte (Code,Kana,Namae) VALUES (1,'ｷﾀ','北町'),(2,'ﾐﾅﾐ','南町')"));
        test::InvoiceFixture f{db};
        f.customer(10, "山田商店", 1, 20);
        f.customer(20, "鈴木", 1, 10, 1);
        f.customer(30, "佐藤", 2, 10);
        f.totals(10, 2026, 3, "5000", "3000", "5000", "5000");
        f.totals(20, 2026, 3, "0", "2000", "0", "0");
        f.totals(30, 2026, 3, "-1000", "0", "0", "0");
        f.reading(10, 2026, 3, 15, "1000", "1123.4", "123.4", "3000");
    }
    // Without a text the QString is null and Return alone is sent, leaving the box as it is. A
    // given text replaces the old one because selectAll() comes first. An empty but non-null
    // string types nothing, so it does not clear the box.
    static void enter(QWidget* w, const QString& text = QString())
    {
        if (auto* box = qobject_cast<QLineEdit*>(w); box && !text.isNull()) {
            box->selectAll();
            QTest::keyClicks(box, text);
        }
        QTest::keyClick(w, Qt::Key_Return);
    }
    // Gives one character per row, the 合計 row included, so a fill of three customers reads as four
    // characters. Each row needs an item in column 0, as item() returns null for a cell never set.
    static QString marks(QTableWidget* g)
    {
        QString m;
        for (int r = 0; r < g->rowCount(); ++r) m += g->item(r, 0)->text().isEmpty() ? u'-' : u'o';
        return m;
    }
    // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport and
    // not to the table itself.
    static void clickCell(QTableWidget* g, int row, int col)
    {
        const QRect cell = g->visualItemRect(g->item(row, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }

private Q_SLOTS:
    // QtTest calls this before each test slot. begin() goes first because fixture() writes through
    // tmp.
    void init()
    {
        begin();
        fixture();
    }
    // Runs after a failed QCOMPARE too, since that merely returns from the slot.
    void cleanup() { end(); }

    void openingAndTheEnterPath()
    {
        // The boxes are filled from the clock, so the day is pinned before the form exists.
        FixedToday today(QDate(2026, 3, 31));
        F form(tmp->db());
        // focusWidget() is null while no window of the program is active, so the focus checks
        // below need the form shown and active.
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.windowTitle(), QStringLiteral("請求書発行"));
        QCOMPARE(form.ebox(F::Year)->text(), QStringLiteral("2026"));
        QCOMPARE(form.ebox(F::Month)->text(), QStringLiteral("3"));
        QCOMPARE(form.ebox(F::Issued)->text(), QStringLiteral("2026/03/31"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(F::Year));
        QCOMPARE(form.ebox(F::Year)->selectedText(), QStringLiteral("2026"));
        QCOMPARE(form.List()->rowCount(), 0);
        QCOMPARE(form.List()->columnCount(), 12);
        QCOMPARE(form.List()->horizontalHeaderItem(11)->text(), QStringLiteral("請求額"));

        enter(form.ebox(F::Year));
        QCOMPARE(QApplication::focusWidget(), form.ebox(F::Month));
        enter(form.ebox(F::Month));
        QCOMPARE(QApplication::focusWidget(), form.ebox(F::Issued));
        enter(form.ebox(F::Issued), QStringLiteral("abc"));
        QCOMPARE(form.ebox(F::Issued)->text(), QString());  // no date: empty
        QCOMPARE(QApplication::focusWidget(), form.ebox(F::Area));
        QTest::keyClick(form.ebox(F::Area), Qt::Key_Up);
        // The year left out comes back as 2026, which both the pinned day and the year box say.
        enter(form.ebox(F::Issued), QStringLiteral("4.1"));
        QCOMPARE(form.ebox(F::Issued)->text(), QStringLiteral("2026/04/01"));
        enter(form.ebox(F::Area), QStringLiteral("1"));
        QCOMPARE(form.sRte()->text(), QStringLiteral("北町"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(F::First));
        // 5 names nobody but still counts as the lower bound of the range.
        enter(form.ebox(F::First), QStringLiteral("5"));
        QCOMPARE(form.sNamaeS()->text(), QStringLiteral(" "));  // no such customer: a blank
        QCOMPARE(form.List()->rowCount(), 0);                   // not filled yet
        QCOMPARE(QApplication::focusWidget(), form.ebox(F::Last));
        // setText() sends no key, so the fill seen below comes from the Tab.
        form.ebox(F::Last)->setText(QStringLiteral("10"));
        QTest::keyClick(form.ebox(F::Last), Qt::Key_Tab);  // Tab fills like Enter
        QCOMPARE(form.sNamaeE()->text(), QStringLiteral("山田商店"));
        QCOMPARE(QApplication::focusWidget(), form.Btn());
        // Area 1, codes 5 to 10: 山田 alone and 合計.
        QCOMPARE(form.List()->rowCount(), 2);
        // Customer 20 would sort first in area 1 but lies above the last code 10, and 30 belongs
        // to area 2.
        QCOMPARE(form.List()->item(0, 1)->text(), QStringLiteral("10"));
        QCOMPARE(form.List()->item(0, 6)->text(), QStringLiteral("1,123.4"));
        // 5,000 less 5,000 paid, plus 3,000 and 5,000.
        QCOMPARE(form.List()->item(0, 11)->text(), QStringLiteral("8,000"));
        QCOMPARE(form.List()->item(1, 2)->text(), QStringLiteral("合計"));
        // The mask drops the vertical flags that textAlignment() may carry as well.
        QCOMPARE(form.List()->item(0, 11)->textAlignment() & Qt::AlignRight, int(Qt::AlignRight));
    }

    void marksByClickAndButtons()
    {
        F form(tmp->db());
        test::ShowActive(form);
        form.init();
        // The clock is not pinned here, so the month of the fixture is written over whatever
        // init() put in the boxes.
        form.ebox(F::Year)->setText(QStringLiteral("2026"));
        form.ebox(F::Month)->setText(QStringLiteral("3"));
        // Area and both codes stay empty and set no bound, so all three customers are listed.
        form.ebox(F::Last)->setFocus();
        enter(form.ebox(F::Last));
        QTableWidget* g = form.List();
        QCOMPARE(g->rowCount(), 4);  // 20, 10 (area 1), 30 (area 2), 合計
        // The credit of 30 is proposed like a debt; what counts is an amount other than zero.
        QCOMPARE(marks(g), QStringLiteral("-oo-"));
        clickCell(g, 0, 0);  // the one who wants none, marked by hand
        clickCell(g, 1, 3);  // another column: nothing
        clickCell(g, 3, 0);  // 合計: nothing
        QCOMPARE(marks(g), QStringLiteral("ooo-"));
        clickCell(g, 2, 0);
        QCOMPARE(marks(g), QStringLiteral("oo--"));
        QTest::mouseClick(form.DelBtn(), Qt::LeftButton);
        QCOMPARE(marks(g), QStringLiteral("----"));
        // Marking all includes customer 20, unlike the proposal made by a fill.
        QTest::mouseClick(form.Command1(), Qt::LeftButton);
        QCOMPARE(marks(g), QStringLiteral("ooo-"));
        test::MaybeScreenshot(&form, QStringLiteral("SeikyuPrt_frm"));

        // init again: month, date and grid afresh; range and names kept.
        form.ebox(F::Area)->setText(QStringLiteral("2"));
        form.ebox(F::First)->setText(QStringLiteral("30"));
        // Enter looks up the name of 30, so there is a label for the second init() to keep.
        enter(form.ebox(F::First));
        form.init();
        QCOMPARE(g->rowCount(), 0);
        QCOMPARE(form.ebox(F::Area)->text(), QStringLiteral("2"));
        QCOMPARE(form.ebox(F::First)->text(), QStringLiteral("30"));
        QCOMPARE(form.sNamaeS()->text(), QStringLiteral("佐藤"));
        QVERIFY(form.rules().grid().lines().empty());
    }

    void lookupsAndTheExport()
    {
        F form(tmp->db());
        test::ShowActive(form);
        form.init();
        form.ebox(F::Month)->setText(QStringLiteral("3"));
        form.ebox(F::Year)->setText(QStringLiteral("2026"));
        QStringList exported;
        // Stands in for the real export and keeps its title and both condition lines for the
        // checks below.
        form.exporter = [&](const QString& title, const QString& c1, const QString& c2, QTableWidget*) {
            exported << title << c1 << c2;
        };
        QTest::mouseClick(form.ExcelBtn(), Qt::LeftButton);  // an empty grid: nothing
        QVERIFY(exported.isEmpty());

        // The list's first row is chosen, as a click on it would; the
        // customer search finds 佐藤 first.
        const LookupShow old = SetLookupShow([](LookupForm& list) {
            // The customer search is given a name and run first, so that its list holds 佐藤 for the
            // loop below.
            if (auto* deals = qobject_cast<HelpDeal_frm*>(&list)) {
                deals->ebox(1)->setText(QStringLiteral("佐藤"));
                deals->MakeSql();
            }
            // Stops at the first row that sets Selected; an empty list is left without a choice.
            for (int r = 0; r < list.List()->rowCount() && !list.Selected; ++r) list.List_Click(r);
        });
        form.F6_Click(2);  // area: its name, no fill
        QCOMPARE(form.ebox(F::Area)->text(), QStringLiteral("1"));
        QCOMPARE(form.sRte()->text(), QStringLiteral("北町"));
        form.F6_Click(0);  // first customer: its name, no fill
        QCOMPARE(form.ebox(F::First)->text(), QStringLiteral("30"));
        QCOMPARE(form.sNamaeS()->text(), QStringLiteral("佐藤"));
        QCOMPARE(form.List()->rowCount(), 0);
        // clear() empties the boxes but looks nothing up, so both name labels stay. That is why
        // the export lines below show 北町 and 佐藤 beside empty codes. Area 1 left in its box would
        // also keep customer 30 out of the fill.
        form.ebox(F::First)->clear();
        form.ebox(F::Area)->clear();
        form.F6_Click(1);  // last customer: the grid fills at once
        // The hook outlives this form, so the former one is put back as soon as the last lookup is
        // done.
        SetLookupShow(old);
        QCOMPARE(form.ebox(F::Last)->text(), QStringLiteral("30"));
        QCOMPARE(form.List()->rowCount(), 4);

        // The month is the grid's; the rest what the boxes say now.
        form.ebox(F::Month)->setText(QStringLiteral("5"));
        QTest::mouseClick(form.ExcelBtn(), Qt::LeftButton);
        // value() gives an empty string when nothing was exported, so the comparison fails instead
        // of reading past the list.
        QCOMPARE(exported.value(0), QStringLiteral("請求書一覧"));
        QCOMPARE(exported.value(1), QStringLiteral("2026/3分 ルート :  : 北町"));
        QCOMPARE(exported.value(2), QStringLiteral(" : 佐藤 ～30 : 佐藤"));
    }

    // With DateMode 1 the issue date shows the Japanese era year, 2011 being Heisei 23, while the
    // year box stays Western.
    void eraDisplayKeepsTheWesternYearBox()
    {
        FixedToday today(QDate(2011, 3, 31));
        const std::int16_t saved = DateMode;
        DateMode = 1;
        F form(tmp->db());
        test::ShowActive(form);
        form.init();
        // Put back before the checks, because a failing QCOMPARE leaves the slot at once and later
        // tests would inherit the mode.
        DateMode = saved;
        QCOMPARE(form.ebox(F::Year)->text(), QStringLiteral("2011"));
        QCOMPARE(form.ebox(F::Issued)->text(), QStringLiteral("23/03/31"));
    }

    void printRefusesTheWrongMonth()
    {
        const std::int16_t saved = SeikyuLayout;
        SeikyuLayout = 1;
        F form(tmp->db());
        test::ShowActive(form);
        form.init();
        bool asked = false;
        // The comma expression notes the call and then answers false, as Cancel would, so nothing
        // could be printed even if the dialog were reached.
        form.choosePrinter = [&] { return asked = true, false; };
        form.ebox(F::Year)->setText(QStringLiteral("2026"));
        form.ebox(F::Month)->setText(QStringLiteral("3"));
        form.ebox(F::Last)->setFocus();
        enter(form.ebox(F::Last));
        // The grid is not filled again and still holds March, which is the month the refusal
        // names.
        form.ebox(F::Month)->setText(QStringLiteral("4"));
        QTest::mouseClick(form.Btn(), Qt::LeftButton);
        SeikyuLayout = saved;
        QVERIFY(!asked);
        QCOMPARE(dialogs.alerts().size(), 1);
        QVERIFY(dialogs.alerts()[0].contains(QStringLiteral("2026年3月分")));
    }
};

KAVRO_QTEST_MAIN(SeikyuPrtForm)
#include "SeikyuPrt_qtest.moc"
