// The code-table screen through its real form: the keyboard path, the
// short name copied from the name, saving by Enter, the lookup list, and
// the window of a name outside the five.
#include "support/QtTestMain.h"
#include "master/Help_frm.h"
#include "master/LookupImage.h"
#include "master/ms_frm.h"
#include "shell/TextBox.h"
#include "support/FormTest.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace kavro;

class CodeTableForm : public test::FormTest {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        begin();
        tmp->db().exec(QStringLiteral("INSERT INTO Col (Code,Kana,Namae,Ryaku) VALUES (4,'ｱｶ','赤','ｱｶ'),(6,'ｸﾛ','黒',' ')"));
    }
    void cleanup() { end(); }

    void keyboardPath()
    {
        ms_frm form(tmp->db());
        test::ShowActive(form);
        form.init(QStringLiteral("Col"));
        QCOMPARE(form.windowTitle(), QStringLiteral("色"));
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("7"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));
        QVERIFY(form.ebox(0)->hasSelectedText());
        QVERIFY(form.cmdLeft()->isHidden() && form.cmdRight()->isHidden());
        QCOMPARE(form.ebox(0)->alignment() & Qt::AlignRight, Qt::Alignment());
        test::MaybeScreenshot(&form, QStringLiteral("ms_frm"));

        // Enter on the code loads; the blank short name shows empty.
        form.ebox(0)->setText(QStringLiteral("6"));
        QTest::keyClick(form.ebox(0), Qt::Key_Return);
        QCOMPARE(form.ebox(2)->text(), QStringLiteral("黒"));
        QCOMPARE(form.ebox(3)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), form.ebox(1));
        QTest::keyClick(form.ebox(1), Qt::Key_Return);

        // Enter in the name fills the empty short name, cut to 10 bytes.
        form.ebox(2)->setText(QStringLiteral("濃い黒色の染料"));
        QTest::keyClick(form.ebox(2), Qt::Key_Return);
        QCOMPARE(form.ebox(3)->text(), QStringLiteral("濃い黒色の"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(3));
        // A short name that has a value stays.
        form.ebox(3)->setText(QStringLiteral("黒"));
        QTest::keyClick(form.ebox(2), Qt::Key_Return);
        QCOMPARE(form.ebox(3)->text(), QStringLiteral("黒"));

        // Enter in the short name saves at once and starts the next code.
        QTest::keyClick(form.ebox(3), Qt::Key_Return);
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT Namae FROM Col WHERE Code=6")).toString(), QStringLiteral("濃い黒色の染料"));
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT Ryaku FROM Col WHERE Code=6")).toString(), QStringLiteral("黒"));
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("7"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));

        // "画面クリア" proposes a code and leaves the focus on the button.
        form.ebox(2)->setText(QStringLiteral("x"));
        form.Btn(0)->setFocus();
        QTest::keyClick(form.Btn(0), Qt::Key_Return);
        QCOMPARE(form.ebox(2)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), form.Btn(0));

        // A negative code is refused, and the screen cleared.
        form.ebox(0)->setText(QStringLiteral("-1"));
        form.ebox(2)->setText(QStringLiteral("y"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("コードが記述されていません。")});
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("7"));
        QCOMPARE(form.ebox(2)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));
    }

    void lookupListsTheTableInUse()
    {
        ms_frm form(tmp->db());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.init(QStringLiteral("Col"));
        Help_frm& list = Help_frm::Get(tmp->db());
        QTimer::singleShot(0, &list, [&list] {
            QTableWidget* grid = list.List();
            QCOMPARE(grid->rowCount(), 2);
            // By reading: ｱｶ before ｸﾛ.
            QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("赤"));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 1)).center());
        });
        QTest::mouseClick(form.F6(0), Qt::LeftButton);
        QVERIFY(list.Selected);
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("6"));
        QCOMPARE(form.ebox(2)->text(), QStringLiteral("黒"));
        QCOMPARE(form.focusWidget(), form.ebox(1));
    }

    void aNameOutsideTheFive()
    {
        ms_frm form(tmp->db());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.init(QStringLiteral("Deal"));
        QCOMPARE(form.windowTitle(), QString());
        QVERIFY(!form.ebox(0)->isEnabled());
        QVERIFY(!form.Btn(2)->isEnabled());
        QCOMPARE(form.ebox(0)->text(), QString());
        // The same form on a table of the list again.
        form.init(QStringLiteral("Shk"));
        QCOMPARE(form.windowTitle(), QStringLiteral("出荷形態"));
        QVERIFY(form.ebox(0)->isEnabled());
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("1"));
        QVERIFY(dialogs.calls.empty());
    }

};

KAVRO_QTEST_MAIN(CodeTableForm)
#include "CodeTableForm_qtest.moc"
