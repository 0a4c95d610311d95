// The receipt screen through its real form: a receipt keyed with Enter
// through the kind lists, amounts and texts, saved, browsed with ← and →
// (which fill the receivables grid), deleted after the question; the
// receivables view from its own boxes; the lookups.
#include "support/QtTestMain.h"
#include "entry/SlipN2_frm.h"
#include "platform/Clock.h"
#include "shell/TextBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "EntryFormTest.h"

using namespace kavro;
using R = SlipN2Rules;

class ReceiptForm : public test::EntryFormTest {
    Q_OBJECT

    QString ngaku(int deal, int y, int m)
    {
        const Value v = tmp->db().scalar(QStringLiteral("SELECT NGaku FROM TtoD WHERE Deal=? AND Nendo=? AND Getudo=?"), {deal, y, m});
        return v.isNull() ? QStringLiteral("none") : v.toCurrency().toString();
    }
    QStringList gridRow(QTableWidget* list, int r)
    {
        QStringList out;
        for (int c = 0; c < list->columnCount(); ++c) out << (list->item(r, c) ? list->item(r, c)->text() : QString());
        return out;
    }

private Q_SLOTS:
    void init()
    {
        begin();
        Database& db = tmp->db();
        db.exec(QStringLiteral("INSERT INTO Deal (Code, Kana, Namae, Sime) VALUES (1, 'ﾔﾏﾀﾞ', '山田商店', 20), (2, 'ｽｽﾞｷ', '鈴木', 31)"));
        db.exec(QStringLiteral("INSERT INTO NyukinKubun (Code, Namae) VALUES (0, 'その他'), (1, '現金'), (2, '口座振替')"));
        // February billed: 8,000 due, carried into March.
        db.exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, GGaku, UGaku, Gaku, NGaku, SyokiFlg) "
                               "VALUES (1, 2011, 2, ?, ?, 0, ?, 0, 0)"),
                {Currency::fromYen(3000), Currency::fromYen(5000), Currency::fromYen(5000)});
    }
    void cleanup() { end(); }

    void keySaveBrowseDelete()
    {
        FixedToday today(QDate(2011, 3, 15));
        SlipN2_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.windowTitle(), QStringLiteral("入金入力"));
        QCOMPARE(form.ebox(R::Number)->text(), QStringLiteral("1"));
        QCOMPARE(form.ebox(R::Year)->text(), QStringLiteral("2011"));
        QCOMPARE(form.ebox(R::Month)->text(), QStringLiteral("2"));
        QCOMPARE(form.dKubun(0)->count(), 3);
        QCOMPARE(form.dKubun(0)->currentIndex(), -1);
        QCOMPARE(focused(), form.ebox(R::Number));

        enter();  // number 1 has no receipt: a new number, on to the customer
        QCOMPARE(focused(), form.ebox(R::Customer));
        typeEnter(QStringLiteral("1"));
        QCOMPARE(form.sNamae()->text(), QStringLiteral("山田商店"));
        QCOMPARE(focused(), form.ebox(R::Date));
        form.ebox(R::Date)->setText(QStringLiteral("3/10"));
        enter();
        QCOMPARE(form.ebox(R::Date)->text(), QStringLiteral("2011/03/10"));

        // Line 1: Enter on an empty kind takes kind 0; line 2 chosen with Down.
        QCOMPARE(focused(), form.dKubun(0));
        enter();
        QCOMPARE(form.dKubun(0)->currentText(), QStringLiteral("その他"));
        QCOMPARE(focused(), form.eGaku(0));
        typeEnter(QStringLiteral("5,000"));
        QCOMPARE(form.sTotal()->text(), QStringLiteral("5,000"));
        QCOMPARE(focused(), form.eNaiyo(0));
        test::CommitText(focused(), QStringLiteral("窓口"));
        enter();
        QCOMPARE(focused(), form.dKubun(1));
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Down);
        enter();
        QCOMPARE(form.dKubun(1)->currentText(), QStringLiteral("現金"));
        typeEnter(QStringLiteral("1000"));
        QCOMPARE(form.sTotal()->text(), QStringLiteral("6,000"));
        // Up in a kind list goes to the line above; from line 1 to the number.
        QTest::keyClick(form.eGaku(1), Qt::Key_Up);
        QCOMPARE(focused(), form.dKubun(1));
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), form.dKubun(0));
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), form.ebox(R::Number));
        // Enter never leaves the lines; Tab goes on by the tab order.
        form.eNaiyo(4)->setFocus();
        enter();
        QCOMPARE(focused(), form.dKubun(4));
        form.eNaiyo(4)->setFocus();
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), form.Btn(2));
        test::MaybeScreenshot(&form, QStringLiteral("SlipN2_frm_keyed"));

        enter();  // 入金保存
        QVERIFY(dialogs.calls.empty());
        QCOMPARE(form.ebox(R::Number)->text(), QStringLiteral("2"));
        QCOMPARE(focused(), form.ebox(R::Customer));
        QCOMPARE(form.ebox(R::Date)->text(), QStringLiteral("2011/03/10"));  // the working date stays
        QCOMPARE(ngaku(1, 2011, 3), QStringLiteral("6000"));
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT ZenkaiGaku FROM TtoD WHERE Deal=1 AND Getudo=3")).toCurrency(),
                 Currency::fromYen(8000));

        // ← loads receipt 1 and shows the receivables from February.
        QTest::mouseClick(form.cmdLeft(), Qt::LeftButton);
        QCOMPARE(form.ebox(R::Number)->text(), QStringLiteral("1"));
        QCOMPARE(form.eGaku(0)->text(), QStringLiteral("5,000"));
        QCOMPARE(form.eNaiyo(0)->text(), QStringLiteral("窓口"));
        QCOMPARE(form.dKubun(1)->currentText(), QStringLiteral("現金"));
        QTableWidget* list = form.List();
        QStringList headings;
        for (int c = 0; c < list->columnCount(); ++c) headings << list->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{"年月", "前月請求", "LPガス", "売上金額", "入金額", "合計金額"}));
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(gridRow(list, 0), (QStringList{"繰越", "", "", "", "", "3,000"}));
        QCOMPARE(gridRow(list, 1), (QStringList{"2011/2", "3,000", "5,000", "0", "0", "8,000"}));
        QCOMPARE(gridRow(list, 2), (QStringList{"2011/3", "8,000", "0", "0", "6,000", "2,000"}));
        test::MaybeScreenshot(&form, QStringLiteral("SlipN2_frm"));
        QTest::mouseClick(form.cmdRight(), Qt::LeftButton);
        QCOMPARE(form.ebox(R::Number)->text(), QStringLiteral("2"));
        QCOMPARE(list->rowCount(), 0);

        // Moved to customer 2: both months follow.
        QTest::mouseClick(form.cmdLeft(), Qt::LeftButton);
        form.ebox(R::Customer)->setText(QStringLiteral("2"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QCOMPARE(ngaku(1, 2011, 3), QStringLiteral("0"));
        QCOMPARE(ngaku(2, 2011, 3), QStringLiteral("6000"));

        // 削除 asks first; "いいえ" keeps it.
        QTest::mouseClick(form.cmdLeft(), Qt::LeftButton);
        dialogs.answer(true);
        QTest::mouseClick(form.Btn(1), Qt::LeftButton);
        QCOMPARE(dialogs.calls.back().kind, test::DialogCall::GyakuConfirm);
        QCOMPARE(form.eGaku(0)->text(), QStringLiteral("5,000"));
        dialogs.answer(false);
        QTest::mouseClick(form.Btn(1), Qt::LeftButton);
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Dny")).toInt(), 0);
        QCOMPARE(ngaku(2, 2011, 3), QStringLiteral("0"));
        QCOMPARE(form.ebox(R::Number)->text(), QStringLiteral("1"));
        QVERIFY(dialogs.allAnswered());
    }

    void receivablesBoxesAndRefusals()
    {
        FixedToday today(QDate(2011, 3, 15));
        SlipN2_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        form.ebox(R::Customer)->setText(QStringLiteral("1"));
        form.ebox(R::Year)->setFocus();
        enter();
        QCOMPARE(focused(), form.ebox(R::Month));
        form.ebox(R::Month)->setText(QStringLiteral("3"));
        enter();
        QCOMPARE(focused(), form.Btn(4));
        QCOMPARE(form.List()->rowCount(), 0);  // Enter does not fill it
        enter();                              // 表示
        // Nothing from March on: only the heading.
        QCOMPARE(form.List()->rowCount(), 0);
        // April without a March row opens with the balance carried from February.
        tmp->db().exec(QStringLiteral("INSERT INTO TtoD (Deal, Nendo, Getudo, ZenkaiGaku, NGaku) VALUES (1, 2011, 4, ?, ?)"),
                       {Currency::fromYen(8000), Currency::fromYen(1000)});
        form.Btn_Click(4);
        QCOMPARE(form.List()->rowCount(), 2);
        QCOMPARE(gridRow(form.List(), 0).value(5), QStringLiteral("8,000"));
        QCOMPARE(gridRow(form.List(), 1).value(5), QStringLiteral("7,000"));
        // The start month became the working date: a clearing proposes it.
        form.ClrSlip();
        QCOMPARE(form.ebox(R::Date)->text(), QStringLiteral("2011/03/01"));
        QCOMPARE(form.ebox(R::Month)->text(), QStringLiteral("2"));

        // A date naming none is refused in its box.
        form.ebox(R::Date)->setFocus();
        form.ebox(R::Date)->setText(QStringLiteral("2011/3/32"));
        enter();
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("日付が不正です。")});
        QCOMPARE(focused(), form.ebox(R::Date));
        QCOMPARE(form.ebox(R::Date)->text(), QStringLiteral("2011/3/32"));

        // A fraction of a yen is refused naming its line.
        dialogs.clear();
        form.ebox(R::Customer)->setText(QStringLiteral("1"));
        form.ebox(R::Date)->setText(QStringLiteral("2011/03/05"));
        form.eGaku(2)->setText(QStringLiteral("100.5"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("3行目の金額は円単位で入れてください。")});
        QCOMPARE(focused(), form.eGaku(2));
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Dny")).toInt(), 0);

        // The receipt lookup wants a customer first.
        dialogs.clear();
        form.ebox(R::Customer)->clear();
        form.F6_Click(1);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("得意先を入れてください。")});
        QCOMPARE(focused(), form.ebox(R::Customer));
    }

    void fullWidthAmountsAreStoredAndNumbersThatDoNotFitRefused()
    {
        FixedToday today(QDate(2011, 3, 15));
        SlipN2_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        form.ebox(R::Customer)->setText(QStringLiteral("1"));
        form.ebox(R::Date)->setText(QStringLiteral("2011/03/10"));

        // "１０００" as an input method commits it: the box shows 1000 once
        // left, and 1,000 is stored.
        form.eGaku(0)->setFocus();
        test::CommitText(form.eGaku(0), QStringLiteral("１０００"));
        enter();
        QCOMPARE(form.eGaku(0)->text(), QStringLiteral("1000"));
        QCOMPARE(form.sTotal()->text(), QStringLiteral("1,000"));
        // Pasted into line 2 and saved with the mouse straight away.
        form.eGaku(1)->setFocus();
        form.eGaku(1)->insert(QStringLiteral("－２５０"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QVERIFY(dialogs.calls.empty());
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT group_concat(Gaku / 10000, ' ') FROM Dny")).toString(),
                 QStringLiteral("1000 -250"));
        QCOMPARE(ngaku(1, 2011, 3), QStringLiteral("750"));

        // Twenty digits, and a text without any digit: refused naming the line, nothing written.
        const struct { int line; const char* text; const char* message; } cases[] = {
            {0, "12345678901234567890", "1行目の金額「12345678901234567890」は大きすぎて保存できません。"},
            {2, "abc", "3行目の金額「abc」は数字で入れてください。"},
        };
        for (const auto& c : cases) {
            dialogs.clear();
            form.ClrSlip();
            form.ebox(R::Customer)->setText(QStringLiteral("1"));
            form.eGaku(c.line)->setFocus();
            QTest::keyClicks(form.eGaku(c.line), QString::fromUtf8(c.text));
            QTest::mouseClick(form.Btn(2), Qt::LeftButton);
            QCOMPARE(dialogs.alerts(), QStringList{QString::fromUtf8(c.message)});
            QCOMPARE(focused(), form.eGaku(c.line));
            QCOMPARE(form.eGaku(c.line)->text(), QString::fromUtf8(c.text));
            QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Dny")).toInt(), 2);
            QCOMPARE(ngaku(1, 2011, 3), QStringLiteral("750"));
        }
        test::MaybeScreenshot(&form, QStringLiteral("SlipN2_frm_refused"));
    }

    void lookupsAndFromexe()
    {
        tmp->db().exec(QStringLiteral("INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Naiyo, Kubun) "
                                      "VALUES (7, NULL, '2011-03-27', 1, 2011, 4, ?, NULL, 2)"),
                       {Currency::fromYen(8000)});
        SlipN2_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        {
            test::FirstRowLookups firstRows;
            form.F6_Click(0);
            QCOMPARE(form.ebox(R::Customer)->text(), QStringLiteral("1"));
            QCOMPARE(focused(), form.ebox(R::Date));
            form.F6_Click(1);  // the customer's receipts: receipt 7 is loaded
            QCOMPARE(form.ebox(R::Number)->text(), QStringLiteral("7"));
            QCOMPARE(form.eGaku(0)->text(), QStringLiteral("8,000"));
            QCOMPARE(form.dKubun(0)->currentText(), QStringLiteral("口座振替"));
            QCOMPARE(focused(), form.ebox(R::Customer));
        }

        // A direct-debit receipt saved unchanged gets line 1 and a blank text.
        form.fromexe(7);
        QCOMPARE(form.ebox(R::Date)->text(), QStringLiteral("2011/03/27"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QVERIFY(dialogs.calls.empty());
        Statement st = tmp->db().prepare(QStringLiteral("SELECT Eda, Naiyo, Kubun, Nendo, Getudo FROM Dny WHERE Dno=7"));
        QVERIFY(st.step());
        QCOMPARE(st.value(0).toInt(), 1);
        QCOMPARE(st.value(1).toString(), QStringLiteral(" "));
        QCOMPARE(st.value(2).toInt(), 2);
        QCOMPARE(st.value(4).toInt(), 4);
        QCOMPARE(ngaku(1, 2011, 4), QStringLiteral("8000"));
    }
};

KAVRO_QTEST_MAIN(ReceiptForm)
#include "SlipN2_qtest.moc"
