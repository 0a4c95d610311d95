// The master screens and the search lists through their real forms: the
// keyboard path, the lookup image and a click on a list row.
#include "support/QtTestMain.h"
#include "master/HelpDeal_frm.h"
#include "master/HelpN_frm.h"
#include "master/HelpSlip_frm.h"
#include "master/Help_frm.h"
#include "master/Keihoki_frm.h"
#include "master/LookupImage.h"
#include "master/MstHin_frm.h"
#include "master/MstRte_frm.h"
#include "shell/TextBox.h"
#include "support/FormTest.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace kavro;

namespace {

// Typed Japanese arrives as an input method commit.
// Clicks the row of the list whose column `col` reads `text`, once the
// modal list is up.
void ClickRowLater(LookupForm& form, int col, const QString& text)
{
    QTimer::singleShot(0, &form, [&form, col, text] {
        QTableWidget* list = form.List();
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, col) && list->item(r, col)->text() == text) {
                const QRect rect = list->visualItemRect(list->item(r, col));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
                return;
            }
        form.close();
    });
}

}  // namespace

class MasterForms : public test::FormTest {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        begin();
        tmp->db().exec(QStringLiteral("INSERT INTO Rte (Code,Kana,Namae,Kensin) VALUES (1,'ｷﾀﾏﾁ','北町',20),(2,'ｱｻﾋ','朝日',0)"));
    }
    void cleanup() { end(); }

    void noProposalBeyondTheCodeBox()
    {
        tmp->db().exec(QStringLiteral("INSERT INTO Rte (Code, Namae) VALUES (99999, '最後')"));
        MstRte_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.ebox(0)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));
    }

    void areaKeyboardPath()
    {
        MstRte_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));
        QVERIFY(form.ebox(0)->hasSelectedText());
        test::MaybeScreenshot(&form, QStringLiteral("MstRte_frm"));

        QTest::keyClicks(form.ebox(0), QStringLiteral("01"));
        QTest::keyClick(form.ebox(0), Qt::Key_Return);
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("01"));
        QCOMPARE(form.ebox(2)->text(), QStringLiteral("北町"));
        QCOMPARE(form.ebox(3)->text(), QStringLiteral("20"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(1));

        // The reading typed in hiragana is stored in half-width katakana.
        form.ebox(1)->clear();
        test::CommitText(form.ebox(1), QStringLiteral("きたまち"));
        QTest::keyClick(form.ebox(1), Qt::Key_Return);
        QCOMPARE(form.ebox(1)->text(), QStringLiteral("ｷﾀﾏﾁ"));
        QTest::keyClick(form.ebox(2), Qt::Key_Tab);
        QTest::keyClick(form.ebox(3), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.Btn(2));  // Enter in the last box does not save

        // Enter on the focused "保存" presses it.
        form.ebox(3)->setText(QStringLiteral("25"));
        QTest::keyClick(form.Btn(2), Qt::Key_Return);
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT Kensin FROM Rte WHERE Code=1")).toInt(), 25);
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));

        // A refused code keeps the focus in the code box and loads nothing.
        form.ebox(0)->setText(QStringLiteral("1-2"));
        QTest::keyClick(form.ebox(0), Qt::Key_Return);
        QCOMPARE(dialogs.alerts(), QStringList{MasterRules::BadCodeMessage()});
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));
        QCOMPARE(form.ebox(2)->text(), QString());

        // The arrows and the pressed look of the lookup image.
        form.ebox(0)->setText(QStringLiteral("1"));
        QTest::mouseClick(form.cmdRight(), Qt::LeftButton);
        QCOMPARE(form.ebox(2)->text(), QStringLiteral("朝日"));
        QTest::mousePress(form.F6(0), Qt::LeftButton);
        QCOMPARE(form.F6(0)->frameShape(), QFrame::Box);
        QTest::mouseRelease(form.F6(0), Qt::LeftButton, {}, QPoint(-5, -5));  // released outside: no list
        QCOMPARE(form.F6(0)->frameShape(), QFrame::NoFrame);
    }

    // A row clicked in the list goes into the code box, and the screen
    // loads it as if Enter had been pressed; the close box chooses nothing.
    void areaLookup()
    {
        MstRte_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        Help_frm& list = Help_frm::Get(tmp->db());
        ClickRowLater(list, 1, QStringLiteral("朝日"));
        QTest::mouseClick(form.F6(0), Qt::LeftButton);
        QVERIFY(list.Selected);
        QVERIFY(!list.isVisible());
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("2"));
        QCOMPARE(form.ebox(1)->text(), QStringLiteral("ｱｻﾋ"));
        QCOMPARE(form.focusWidget(), form.ebox(1));

        form.ebox(0)->setText(QStringLiteral("7"));
        QTimer::singleShot(0, &list, [&list] {
            test::MaybeScreenshot(&list, QStringLiteral("Help_frm"));
            list.close();
        });
        form.F6_Click(0);
        QVERIFY(!list.Selected);
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("7"));
        QCOMPARE(list.rowCount(), 0);  // the closed window starts afresh next time
    }

    void helpListSearchAndKeys()
    {
        Help_frm& list = Help_frm::Get(tmp->db());
        list.init(QStringLiteral("Rte"), QStringLiteral("ALL"));
        test::ShowActive(list);
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.List()->item(0, 1)->text(), QStringLiteral("朝日"));  // ｱｻﾋ before ｷﾀﾏﾁ
        test::CommitText(list.ebox(0), QStringLiteral("きた"));
        QTest::keyClick(list.ebox(0), Qt::Key_Return);
        QCOMPARE(list.ebox(0)->text(), QStringLiteral("ｷﾀ"));
        QCOMPARE(QApplication::focusWidget(), list.ebox(1));
        QTest::keyClick(list.ebox(1), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), list.Btn(0));
        QTest::keyClick(list.Btn(0), Qt::Key_Return);
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.List()->item(0, 0)->text(), QStringLiteral("1"));
        QTest::mouseClick(list.Btn(1), Qt::LeftButton);
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(list.isVisible());
        QVERIFY(!list.Selected);
        list.hide();
    }

    void customerSearch()
    {
        tmp->db().exec(QStringLiteral("INSERT INTO Deal (Code,Rte,Haisou,Kana,Namae,TEL) VALUES "
                                      "(10,1,10,'ﾔﾏﾀﾞ','山田','03-1111'),(11,2,5,'ﾀﾅｶ','田中',NULL)"));
        HelpDeal_frm& form = HelpDeal_frm::Get(tmp->db());
        form.init(QStringLiteral("Deal"), QString());
        test::ShowActive(form);
        QCOMPARE(form.rowCount(), 0);
        QCOMPARE(form.List()->horizontalHeaderItem(1)->text(), QStringLiteral("ｺｰﾄﾞ"));
        form.ebox(2)->setText(QStringLiteral("1"));
        QTest::keyClick(form.ebox(2), Qt::Key_Return);
        QCOMPARE(form.sRte()->text(), QStringLiteral("北町"));
        QCOMPARE(QApplication::focusWidget(), form.Btn());
        QTest::keyClick(form.Btn(), Qt::Key_Return);
        QCOMPARE(form.rowCount(), 1);
        form.ebox(2)->clear();
        form.MakeSql();
        QCOMPARE(form.rowCount(), 2);
        test::MaybeScreenshot(&form, QStringLiteral("HelpDeal_frm"));
        form.ebox(0)->setText(QStringLiteral("ﾅｲ"));
        form.MakeSql();  // finds nothing: the rows stay
        QCOMPARE(form.rowCount(), 2);

        // The area list from the area image fills the area box and its name.
        Help_frm& areas = Help_frm::Get(tmp->db());
        ClickRowLater(areas, 0, QStringLiteral("2"));
        QTest::mouseClick(form.F6(0), Qt::LeftButton);
        QCOMPARE(form.ebox(2)->text(), QStringLiteral("2"));
        QCOMPARE(form.sRte()->text(), QStringLiteral("朝日"));
        QVERIFY(!form.Selected);

        const QRect cell = form.List()->visualItemRect(form.List()->item(1, 2));
        QTest::mouseClick(form.List()->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(form.Selected);
        QCOMPARE(form.SelCode, QStringLiteral("11"));
        QVERIFY(!form.isVisible());
    }

    void slipAndReceiptLists()
    {
        Database& db = tmp->db();
        db.exec(QStringLiteral("INSERT INTO Deal (Code,Namae) VALUES (1,'山田')"));
        db.exec(QStringLiteral("INSERT INTO Dud (Dno,Eda,Hizuke,Deal,HinNamae,Gaku) VALUES (101,1,'2011-03-05',1,'ﾎﾞﾝﾍﾞ',?),"
                               "(102,1,'2011-03-06',1,'ｺﾝﾛ',?)"),
                {Currency::fromYen(1200), Currency::fromYen(30000)});
        db.exec(QStringLiteral("INSERT INTO Dny (Dno,Hizuke,Deal,Gaku) VALUES (7,'2011-03-10',1,?)"), {Currency::fromYen(5000)});

        HelpSlip_frm& slips = HelpSlip_frm::Get(db);
        slips.init();
        QCOMPARE(slips.rowCount(), 2);
        ClickRowLater(slips, 0, QStringLiteral("101"));
        slips.exec();
        QVERIFY(slips.Selected);
        QCOMPARE(slips.SelCode, QStringLiteral("101"));
        slips.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slips));
        test::MaybeScreenshot(&slips, QStringLiteral("HelpSlip_frm"));
        slips.hide();

        HelpN_frm& receipts = HelpN_frm::Get(db);
        receipts.init(1);
        QCOMPARE(receipts.List()->item(0, 2)->text(), QStringLiteral("5,000"));
        receipts.init(2);  // none: the earlier rows stay
        QCOMPARE(receipts.rowCount(), 1);
        QVERIFY(!receipts.Selected);
        QTimer::singleShot(0, &receipts, [&receipts] {
            test::MaybeScreenshot(&receipts, QStringLiteral("HelpN_frm"));
            receipts.close();
        });
        receipts.exec();
        QVERIFY(!receipts.Selected);
    }

    void productAndLeaseForms()
    {
        tmp->db().exec(QStringLiteral("INSERT INTO Hin (Code,Kana,Namae,Tanka) VALUES (1,'ｶﾞｽ','ガス',?)"), {Currency::fromRaw(12505000)});
        MstHin_frm hin(tmp->db());
        test::ShowActive(hin);
        hin.init();
        hin.ebox(0)->setText(QStringLiteral("1"));
        QTest::keyClick(hin.ebox(0), Qt::Key_Return);
        QCOMPARE(hin.ebox(3)->text(), QStringLiteral("1,250.5"));
        test::MaybeScreenshot(&hin, QStringLiteral("MstHin_frm"));
        hin.close();

        tmp->db().exec(QStringLiteral("INSERT OR REPLACE INTO UserOP (Code,contents) VALUES (2,'12345'),(3,'800')"));
        Keihoki_frm fees(tmp->db());
        test::ShowActive(fees);
        fees.init();
        QCOMPARE(fees.ebox(0)->text(), QStringLiteral("12,345"));
        QCOMPARE(QApplication::focusWidget(), fees.ebox(0));
        QTest::keyClick(fees.ebox(0), Qt::Key_Return);  // leaving the box cuts nothing
        QCOMPARE(fees.ebox(0)->text(), QStringLiteral("12,345"));
        QTest::keyClick(fees.ebox(1), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), fees.Btn());
        test::MaybeScreenshot(&fees, QStringLiteral("Keihoki_frm"));
        QTest::keyClick(fees.Btn(), Qt::Key_Return);
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT contents FROM UserOP WHERE Code=2")).toString(), QStringLiteral("12345"));
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT contents FROM UserOP WHERE Code=3")).toString(), QStringLiteral("800"));
    }

};

KAVRO_QTEST_MAIN(MasterForms)
#include "MasterForms_qtest.moc"
