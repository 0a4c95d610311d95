// The customer screen and the opening-balance screen through their real
// forms: the Enter path, the proposals made on entering and leaving boxes,
// the check boxes, and the in-place amount editing.
#include "support/QtTestMain.h"
#include "master/LookupForm.h"
#include "master/LookupImage.h"
#include "master/MstDeal_frm.h"
#include "master/TorZan_frm.h"
#include "platform/Clock.h"
#include "shell/TextBox.h"
#include "support/FormTest.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace kavro;
using B = kavro::DealRules;

class CustomerForms : public test::FormTest {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        begin();
        Database& db = tmp->db();
        db.exec(QStringLiteral("INSERT INTO Rte (Code,Namae) VALUES (1,'北町'),(2,'朝日')"));
        db.exec(QStringLiteral("INSERT INTO Deal (Code,Rte,Haisou,Namae,Bnk,Stn,Kind,Koza) VALUES "
                               "(1,1,40,'山田商店',5,7,1,'0'),(2,2,25,'鈴木',0,0,0,' '),(3,1,50,'佐藤',0,0,0,' ')"));
        db.exec(QStringLiteral("INSERT INTO zSysFunc (Code,contents) VALUES (1,'31')"));
        db.exec(QStringLiteral("INSERT INTO Zip7 (Code,Addr) VALUES (3210001,'栃木県宇都宮市本町')"));
    }
    void cleanup() { end(); }

    void customerEnterPath()
    {
        MstDeal_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.ebox(B::Code)->text(), QStringLiteral("4"));
        QCOMPARE(form.ebox(B::Sime)->text(), QStringLiteral("31"));  // the default closing day
        QCOMPARE(QApplication::focusWidget(), form.ebox(B::Code));

        // Enter runs the boxes in tab order, the route order third.
        const int path[] = {B::Rte, B::Haisou, B::Kana, B::Namae, B::Ryaku, B::Yubin, B::Addr1, B::Addr2, B::TEL, B::Fax,
                            B::Sime, B::SH, B::Map, B::Sisetu, B::Simekiri, B::TankaPtn, B::Bnk, B::Stn, B::Kind, B::Koza};
        QTest::keyClick(form.ebox(B::Code), Qt::Key_Return);
        for (int b : path) {
            QCOMPARE(QApplication::focusWidget(), form.ebox(b));
            if (b == B::Rte) QTest::keyClicks(form.ebox(b), QStringLiteral("1"));
            if (b == B::Haisou) QCOMPARE(form.ebox(b)->text(), QStringLiteral("60"));  // highest 50 + 10
            if (b == B::Namae) test::CommitText(form.ebox(b), QStringLiteral("新しいお客様の名前"));
            if (b == B::Ryaku) QCOMPARE(form.ebox(b)->text(), QStringLiteral("新しいお客様の名前"));  // copied on leaving the name
            if (b == B::Yubin) QTest::keyClicks(form.ebox(b), QStringLiteral("321-0001"));
            if (b == B::Addr1) QCOMPARE(form.ebox(b)->text(), QStringLiteral("栃木県宇都宮市本町"));
            if (b == B::Bnk) QTest::keyClicks(form.ebox(b), QStringLiteral("9900"));
            QTest::keyClick(QApplication::focusWidget(), b == B::Haisou ? Qt::Key_Tab : Qt::Key_Return);
            if (b == B::Rte) QCOMPARE(form.sRte()->text(), QStringLiteral("北町"));
        }
        QCOMPARE(QApplication::focusWidget(), form.Btn(2));  // "保存"
        // Up goes back; the monthly debit wraps to the code box.
        form.ebox(B::Rte)->setFocus();
        QTest::keyClick(form.ebox(B::Rte), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form.ebox(B::Code));
        form.ebox(B::DiscGaku)->setFocus();
        QTest::keyClicks(form.ebox(B::DiscGaku), QStringLiteral("2500"));
        QTest::keyClick(form.ebox(B::DiscGaku), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.ebox(B::Code));
        // The list part: from, to, then "印刷".
        form.ebox(B::ListFrom)->setFocus();
        QTest::keyClicks(form.ebox(B::ListFrom), QStringLiteral("2"));
        QTest::keyClick(form.ebox(B::ListFrom), Qt::Key_Return);
        QCOMPARE(form.sNamaeS()->text(), QStringLiteral("鈴木"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(B::ListTo));
        QTest::keyClick(form.ebox(B::ListTo), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.BtnPrint());
        QVERIFY(form.BtnDiscGaku()->isHidden());

        form.ChkACU()->setChecked(true);
        test::MaybeScreenshot(&form, QStringLiteral("MstDeal_frm"));
        form.Btn_Click(2);
        QVERIFY(dialogs.calls.empty());
        Statement st = tmp->db().prepare(QStringLiteral("SELECT Namae, Ryaku, Addr1, Haisou, Rte, Bnk, ACU, Sime, DiscGaku FROM Deal WHERE Code=4"));
        QVERIFY(st.step());
        QCOMPARE(st.value(1).toString(), QStringLiteral("新しいお客様の名前"));
        QCOMPARE(st.value(2).toString(), QStringLiteral("栃木県宇都宮市本町"));
        QCOMPARE(st.value(3).toInt(), 60);
        QCOMPARE(st.value(4).toInt(), 1);
        QCOMPARE(st.value(5).toInt(), 9900);
        QCOMPARE(st.value(6).toInt(), 1);
        QCOMPARE(st.value(7).toInt(), 31);
        QCOMPARE(st.value(8).toCurrency(), Currency::fromYen(2500));
        // Cleared: the list part and the check boxes too.
        QCOMPARE(form.ebox(B::Code)->text(), QStringLiteral("5"));
        QCOMPARE(form.ebox(B::ListFrom)->text(), QString());
        QCOMPARE(form.sNamaeS()->text(), QString());
        QVERIFY(!form.ChkACU()->isChecked());
    }

    void customerLoadArrowsAndDelete()
    {
        MstDeal_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        form.eSearchBnk()->setText(QStringLiteral("9900"));
        form.ebox(B::Code)->setText(QStringLiteral("1"));
        QTest::keyClick(form.ebox(B::Code), Qt::Key_Return);
        QCOMPARE(form.ebox(B::Namae)->text(), QStringLiteral("山田商店"));
        QCOMPARE(form.ebox(B::Bnk)->text(), QStringLiteral("0005"));
        QCOMPARE(form.ebox(B::Stn)->text(), QStringLiteral("007"));
        QCOMPARE(form.ebox(B::Koza)->text(), QString());
        QCOMPARE(form.sRte()->text(), QStringLiteral("北町"));
        QCOMPARE(form.eSearchBnk()->text(), QStringLiteral("9900"));  // a load keeps the list part
        form.cmdRight_Click();
        QCOMPARE(form.ebox(B::Namae)->text(), QStringLiteral("鈴木"));
        QCOMPARE(form.ebox(B::Bnk)->text(), QString());
        QCOMPARE(form.ebox(B::Stn)->text(), QStringLiteral("000"));

        tmp->db().exec(QStringLiteral("INSERT INTO TtoD (Deal,Nendo,Getudo) VALUES (2,2024,4)"));
        dialogs.answer(true);
        form.Btn_Click(1);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("請求データが有ります。")});
        QCOMPARE(form.ebox(B::Namae)->text(), QStringLiteral("鈴木"));
        tmp->db().exec(QStringLiteral("DELETE FROM TtoD"));
        dialogs.answer(true);
        form.Btn_Click(1);
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Deal WHERE Code=2")).toInt(), 0);
        QCOMPARE(form.ebox(B::Code)->text(), QStringLiteral("4"));
        QCOMPARE(form.eSearchBnk()->text(), QString());
    }

    void customerLookups()
    {
        tmp->db().exec(QStringLiteral("INSERT INTO Bnk (Code,BkName,StnName) VALUES (9900,'郵便局',' ')"));
        MstDeal_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        // The list's first row is chosen, as a click on it would.
        const LookupShow old = SetLookupShow([](LookupForm& list) { list.List_Click(0); });
        form.F6_Click(3);  // area: its name, then on to the route order with a proposal
        QCOMPARE(form.ebox(B::Rte)->text(), QStringLiteral("1"));
        QCOMPARE(form.sRte()->text(), QStringLiteral("北町"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(B::Haisou));
        QCOMPARE(form.ebox(B::Haisou)->text(), QStringLiteral("60"));
        form.ebox(B::Kana)->setFocus();
        form.F6_Click(4);  // bank: the code only, the focus stays
        QCOMPARE(form.eSearchBnk()->text(), QStringLiteral("9900"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(B::Kana));
        SetLookupShow(old);
    }

    void openingBalancesEditing()
    {
        FixedToday today(QDate(2024, 4, 10));
        tmp->db().exec(QStringLiteral("INSERT INTO TtoD (Deal,Nendo,Getudo,ZenkaiGaku) VALUES (1,2024,4,50000000)"));
        TorZan_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("2024"));
        QCOMPARE(form.ebox(1)->text(), QStringLiteral("4"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));
        // Month 13 keeps the focus; a valid month moves on.
        QTest::keyClick(form.ebox(0), Qt::Key_Return);
        form.ebox(1)->setText(QStringLiteral("13"));
        QTest::keyClick(form.ebox(1), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.ebox(1));
        form.ebox(1)->setText(QStringLiteral("4"));
        QTest::keyClick(form.ebox(1), Qt::Key_Return);
        QTest::keyClicks(form.ebox(2), QStringLiteral("1"));
        QTest::keyClick(form.ebox(2), Qt::Key_Return);
        QCOMPARE(form.sRte()->text(), QStringLiteral("北町"));
        QTest::keyClick(form.ebox(3), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.Btn(2));
        QTest::keyClick(form.Btn(2), Qt::Key_Return);  // 表示

        QTableWidget* list = form.List();
        QCOMPARE(list->rowCount(), 2);  // customers 1 and 3 of area 1
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("5,000"));
        QCOMPARE(list->item(1, 2)->text(), QStringLiteral("2024/4"));
        QVERIFY(form.tBox()->isVisible());
        QCOMPARE(QApplication::focusWidget(), form.tBox());
        test::MaybeScreenshot(&form, QStringLiteral("TorZan_frm"));

        // Down does not take the typed text; Enter does.
        form.tBox()->setText(QStringLiteral("999"));
        QTest::keyClick(form.tBox(), Qt::Key_Down);
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("5,000"));
        QCOMPARE(list->currentRow(), 1);
        QTest::keyClick(form.tBox(), Qt::Key_Up);
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(form.tBox(), Qt::Key_Up);  // row 1 stays
        QCOMPARE(list->currentRow(), 0);
        form.tBox()->setText(QStringLiteral("1,500"));
        QTest::keyClick(form.tBox(), Qt::Key_Return);
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("1,500"));
        // Full-width, as an input method commits it or a paste brings it: the cell shows it in ASCII.
        form.tBox()->setText(QStringLiteral("－２０００"));
        QTest::keyClick(form.tBox(), Qt::Key_Return);
        QCOMPARE(list->item(1, 3)->text(), QStringLiteral("-2000"));
        QVERIFY(!form.tBox()->isVisible());
        QCOMPARE(QApplication::focusWidget(), form.Btn(10));

        QTest::keyClick(form.Btn(10), Qt::Key_F10);
        QVERIFY(dialogs.calls.empty());
        QCOMPARE(list->rowCount(), 0);  // saved and cleared
        Statement st = tmp->db().prepare(QStringLiteral("SELECT Deal, ZenkaiGaku, SyokiFlg FROM TtoD WHERE Nendo=2024 AND Getudo=4 ORDER BY Deal"));
        QVERIFY(st.step());
        QCOMPARE(st.value(1).toCurrency(), Currency::fromYen(1500));
        QCOMPARE(st.value(2).toInt(), 1);
        QVERIFY(st.step());
        QCOMPARE(st.value(0).toInt(), 3);
        QCOMPARE(st.value(1).toCurrency(), Currency::fromYen(-2000));
        QCOMPARE(st.value(2).toInt(), 1);
        QVERIFY(!st.step());
    }

};

KAVRO_QTEST_MAIN(CustomerForms)
#include "CustomerForms_qtest.moc"
