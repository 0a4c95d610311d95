// The sales slip screen through its real form: a slip keyed line by line
// with Enter (product, line amount, tax line), saved from the button,
// browsed with ← and →, deleted; the lookups; a date refused in its box.
#include "support/QtTestMain.h"
#include "entry/Slip_frm.h"
#include "master/LookupImage.h"
#include "platform/Clock.h"
#include "shell/TextBox.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "EntryFormTest.h"

using namespace kavro;
using R = SlipRules;

class SlipForm : public test::EntryFormTest {
    Q_OBJECT

    bool selectedAll(TextBox* b) const { return b->selectedText() == b->text(); }

private Q_SLOTS:
    void init()
    {
        begin();
        Database& db = tmp->db();
        db.exec(QStringLiteral("INSERT INTO Deal (Code, Kana, Namae, Sime) VALUES (1, 'ﾔﾏﾀﾞ', '山田商店', 20), (2, 'ｽｽﾞｷ', '鈴木', 31)"));
        db.exec(QStringLiteral("INSERT INTO Hin (Code, Kana, Namae, Tanka) VALUES (10, 'ﾁｮｳｾｲｷ', '調整器', ?)"),
                {Currency::fromYen(12345)});
    }
    void cleanup() { end(); }

    void keySaveBrowseDelete()
    {
        FixedToday today(QDate(2011, 3, 21));
        Slip_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.windowTitle(), QStringLiteral("売上伝票"));
        QCOMPARE(form.ebox(R::Dno)->text(), QStringLiteral("1"));
        QCOMPARE(focused(), form.ebox(R::Dno));
        QVERIFY(selectedAll(form.ebox(R::Dno)));

        enter();  // no slip 1: the number stays, on to the date
        QCOMPARE(focused(), form.ebox(R::Date));
        QCOMPARE(form.ebox(R::Date)->text(), QStringLiteral("2011/03/21"));
        form.ebox(R::Date)->setText(QStringLiteral("3.20"));
        enter();
        QCOMPARE(form.ebox(R::Date)->text(), QStringLiteral("2011/03/20"));
        QCOMPARE(focused(), form.ebox(R::Deal));
        typeEnter(QStringLiteral("1"));
        QCOMPARE(form.sNamae()->text(), QStringLiteral("山田商店"));

        // Line 1: product 10, quantity 2, its price proposed, the amount computed.
        QCOMPARE(focused(), form.ebox(R::CodeBox(1)));
        typeEnter(QStringLiteral("10"));
        QCOMPARE(form.ebox(R::NameBox(1))->text(), QStringLiteral("調整器"));
        QCOMPARE(form.ebox(R::TankaBox(1))->text(), QStringLiteral("12,345"));
        QCOMPARE(focused(), form.ebox(R::NameBox(1)));
        enter();
        typeEnter(QStringLiteral("2"));
        QCOMPARE(focused(), form.ebox(R::TankaBox(1)));
        enter();
        QCOMPARE(form.ebox(R::GakuBox(1))->text(), QStringLiteral("24,690"));
        enter();
        // Line 2: the tax line, named, from "*10".
        QCOMPARE(focused(), form.ebox(R::CodeBox(2)));
        enter();
        test::CommitText(focused(), QStringLiteral("消費税"));
        enter();
        enter();
        enter();
        QCOMPARE(focused(), form.ebox(R::GakuBox(2)));
        typeEnter(QStringLiteral("*10"));
        QCOMPARE(form.ebox(R::GakuBox(2))->text(), QStringLiteral("2,469"));
        // On through the empty lines to 保存, which Enter presses.
        while (focused() != form.ebox(R::GakuBox(6))) enter();
        enter();
        QCOMPARE(focused(), form.Btn(2));
        test::MaybeScreenshot(&form, QStringLiteral("Slip_frm"));
        enter();
        QVERIFY(dialogs.calls.empty());
        QCOMPARE(form.ebox(R::Dno)->text(), QStringLiteral("2"));
        QCOMPARE(form.ebox(R::Date)->text(), QStringLiteral("2011/03/21"));
        QCOMPARE(form.sNamae()->text(), QString());
        QCOMPARE(focused(), form.ebox(R::Dno));

        Statement st = tmp->db().prepare(QStringLiteral(
            "SELECT Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Suu, Tanka, Gaku, Nendo, Getudo FROM Dud ORDER BY Eda"));
        QVERIFY(st.step());
        QCOMPARE(st.value(2).toString(), QStringLiteral("2011-03-20"));
        QCOMPARE(st.value(4).toInt(), 10);
        QCOMPARE(st.value(6).toDouble(), 2.0);
        QCOMPARE(st.value(8).toCurrency(), Currency::fromYen(24690));
        QCOMPARE(st.value(10).toInt(), 3);  // on the closing day: March
        QVERIFY(st.step());
        QCOMPARE(st.value(1).toInt(), 2);
        QCOMPARE(st.value(5).toString(), QStringLiteral("消費税"));
        QCOMPARE(st.value(8).toCurrency(), Currency::fromYen(2469));
        QVERIFY(!st.step());

        // ← loads it, → goes past it to a new slip.
        QTest::mouseClick(form.cmdLeft(), Qt::LeftButton);
        QCOMPARE(form.ebox(R::Dno)->text(), QStringLiteral("1"));
        QCOMPARE(form.ebox(R::NameBox(2))->text(), QStringLiteral("消費税"));
        QCOMPARE(form.ebox(R::SuuBox(1))->text(), QStringLiteral("2.0"));
        QCOMPARE(form.sNamae()->text(), QStringLiteral("山田商店"));
        QTest::mouseClick(form.cmdRight(), Qt::LeftButton);
        QCOMPARE(form.ebox(R::Dno)->text(), QStringLiteral("2"));
        QCOMPARE(form.ebox(R::NameBox(1))->text(), QString());
        QTest::mouseClick(form.cmdLeft(), Qt::LeftButton);

        // 削除: "いいえ" keeps it, "はい" removes it.
        dialogs.answer(false);
        QTest::mouseClick(form.Btn(1), Qt::LeftButton);
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Dud")).toInt(), 2);
        QCOMPARE(form.ebox(R::NameBox(1))->text(), QStringLiteral("調整器"));
        dialogs.answer(true);
        QTest::mouseClick(form.Btn(1), Qt::LeftButton);
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Dud")).toInt(), 0);
        QCOMPARE(form.ebox(R::Dno)->text(), QStringLiteral("1"));
        QVERIFY(dialogs.allAnswered());
    }

    void refusalsKeepTheScreen()
    {
        Slip_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        // A date that names none is refused in its box, the text kept.
        form.ebox(R::Date)->setFocus();
        form.ebox(R::Date)->setText(QStringLiteral("2011/02/30"));
        enter();
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("日付が不正です。")});
        QCOMPARE(focused(), form.ebox(R::Date));
        QCOMPARE(form.ebox(R::Date)->text(), QStringLiteral("2011/02/30"));
        QVERIFY(selectedAll(form.ebox(R::Date)));

        // A save without customer keeps the lines and selects the customer box.
        dialogs.clear();
        form.ebox(R::Date)->setText(QStringLiteral("2011/03/01"));
        form.ebox(R::NameBox(3))->setText(QStringLiteral("灯油"));
        form.ebox(R::GakuBox(3))->setText(QStringLiteral("800"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("得意先が選択されていません。")});
        QCOMPARE(focused(), form.ebox(R::Deal));
        QCOMPARE(form.ebox(R::NameBox(3))->text(), QStringLiteral("灯油"));
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Dud")).toInt(), 0);

        // An asterisk left in an amount box names its line.
        dialogs.clear();
        form.ebox(R::Deal)->setText(QStringLiteral("2"));
        form.ebox(R::GakuBox(4))->setText(QStringLiteral("*8"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QCOMPARE(dialogs.alerts().size(), 1);
        QVERIFY(dialogs.alerts()[0].startsWith(QStringLiteral("4行目")));
        QCOMPARE(focused(), form.ebox(R::GakuBox(4)));
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Dud")).toInt(), 0);

        // Up goes back; in the number box the focus stays.
        form.ebox(R::Deal)->setFocus();
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), form.ebox(R::Date));
        form.ebox(R::Dno)->setFocus();
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), form.ebox(R::Dno));
    }

    void lookupsAndFromexe()
    {
        tmp->db().exec(QStringLiteral("INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Gaku, Nendo, Getudo, CreateAuto) "
                                      "VALUES (5, 1, '2011-03-31', 2, 0, 'ACUリース代', ?, 2011, 3, 1)"),
                       {Currency::fromYen(500)});
        Slip_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        {
            test::FirstRowLookups firstRows;
            form.F6_Click(0);  // the slip list: the slip is loaded, on to the date
            QCOMPARE(form.ebox(R::Dno)->text(), QStringLiteral("5"));
            QCOMPARE(form.ebox(R::NameBox(1))->text(), QStringLiteral("ACUリース代"));
            QCOMPARE(focused(), form.ebox(R::Date));
            form.ClrSlip();
            form.F6_Click(1);  // customers: the first of the list, its name
            QCOMPARE(form.ebox(R::Deal)->text(), QStringLiteral("1"));
            QCOMPARE(form.sNamae()->text(), QStringLiteral("山田商店"));
            QCOMPARE(focused(), form.ebox(R::CodeBox(1)));
            form.F6_Click(4);  // products for line 3
            QCOMPARE(form.ebox(R::CodeBox(3))->text(), QStringLiteral("10"));
            QCOMPARE(form.ebox(R::NameBox(3))->text(), QStringLiteral("調整器"));
            QCOMPARE(focused(), form.ebox(R::NameBox(3)));
        }

        // The ledger opens a slip by number; the lease slip cannot be saved over.
        form.fromexe(5);
        QCOMPARE(form.ebox(R::GakuBox(1))->text(), QStringLiteral("500"));
        QCOMPARE(form.ebox(R::CodeBox(1))->text(), QStringLiteral("0"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("自動で作成された伝票は修正できません。")});
        QCOMPARE(form.ebox(R::Dno)->text(), QStringLiteral("5"));
        form.fromexe(0);  // nothing happens
        QCOMPARE(form.ebox(R::Dno)->text(), QStringLiteral("5"));
    }

    void fullWidthAmountsAreStoredAndNumbersThatDoNotFitRefused()
    {
        FixedToday today(QDate(2011, 3, 21));
        Slip_frm form(tmp->db());
        test::ShowActive(form);
        form.init();
        form.ebox(R::Deal)->setText(QStringLiteral("1"));
        form.ebox(R::NameBox(1))->setText(QStringLiteral("点検"));

        // Twenty digits in 金額 and in 単価: refused naming the line, nothing written.
        const struct { int box; const char* message; } cases[] = {
            {R::GakuBox(1), "1行目の金額「12345678901234567890」は大きすぎて保存できません。"},
            {R::TankaBox(1), "1行目の単価「12345678901234567890」は大きすぎて保存できません。"},
        };
        for (const auto& c : cases) {
            dialogs.clear();
            form.ebox(c.box)->setFocus();
            QTest::keyClicks(form.ebox(c.box), QStringLiteral("12345678901234567890"));
            QTest::mouseClick(form.Btn(2), Qt::LeftButton);
            QCOMPARE(dialogs.alerts(), QStringList{QString::fromUtf8(c.message)});
            QCOMPARE(focused(), form.ebox(c.box));
            QCOMPARE(form.ebox(c.box)->text(), QStringLiteral("12345678901234567890"));
            QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Dud")).toInt(), 0);
            if (c.box == R::GakuBox(1)) test::MaybeScreenshot(&form, QStringLiteral("Slip_frm_refused"));
            form.ebox(c.box)->clear();
        }

        // "１２３" as an input method commits it is the amount 123.
        dialogs.clear();
        form.ebox(R::GakuBox(1))->setFocus();
        test::CommitText(form.ebox(R::GakuBox(1)), QStringLiteral("１２３"));
        enter();
        QCOMPARE(form.ebox(R::GakuBox(1))->text(), QStringLiteral("123"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QVERIFY(dialogs.calls.empty());
        QCOMPARE(tmp->db().scalar(QStringLiteral("SELECT Gaku FROM Dud")).toCurrency(), Currency::fromYen(123));
    }
};

KAVRO_QTEST_MAIN(SlipForm)
#include "Slip_qtest.moc"
