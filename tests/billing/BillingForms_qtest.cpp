// The billing screen and the consignor screens through their real forms:
// the keyboard path, the refusals, the saves and the lookups.
#include "support/QtTestMain.h"
#include "app/Startup.h"
#include "app/main_menu.h"
#include "billing/BKItaku_frm.h"
#include "billing/MstBnkRules.h"
#include "billing/MstBnk_frm.h"
#include "billing/MstYubinRules.h"
#include "billing/MstYubin_frm.h"
#include "billing/SeikyuRules.h"
#include "billing/Seikyu_frm.h"
#include "billing/Tto.h"
#include "master/LookupForm.h"
#include "master/LookupImage.h"
#include "platform/Clock.h"
#include "shell/TextBox.h"
#include "support/FormTest.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace kavro;

namespace {

// Counts rows straight in the database, so a test can tell a real save from what the form shows.
int rowsOf(Database& db, const char* table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
}

// Replaces a box's text as typed keys would, then presses Enter in it.
void typeAndEnter(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    // Typing an empty text would send no key and leave the selected old text in place, so the
    // selection is deleted instead.
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    else QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

// Each test gets its own temporary database from begin() and drives one form through keys, clicks
// and box texts, then compares boxes, focus and stored rows. Messages and questions are read back
// from dialogs, whose lists keep growing until cleared; a test therefore clears them before a step
// whose messages it wants to see alone.
class BillingForms : public test::FormTest {
    Q_OBJECT
private Q_SLOTS:
    void init() { begin(); }
    void cleanup() { end(); }

    void billingScreen()
    {
        // Pins today's date, because the form fills year, month, date and weekday from it:
        // 2011/05/31 is a Tuesday.
        FixedToday today(QDate(2011, 5, 31));
        Database& db = tmp->db();
        db.exec(QStringLiteral("INSERT INTO Deal (Code, Namae, ACU) VALUES (1, 'A', 1), (2, 'B', 0)"));
        // Amounts are stored in ten-thousandths of a yen: 32400000 / 10000 = 3240 yen, the sum
        // expected after the run.
        db.exec(QStringLiteral("INSERT INTO Dgd (Nendo, Getudo, Deal, Gaku) VALUES (2011, 5, 1, 32400000)"));
        db.exec(QStringLiteral("INSERT INTO Bnk (Code, Stn, BkName) VALUES (5, 1, 'ｺﾞｷﾞﾝｺｳ'), (9900, 0, 'ﾕｳｾｲ')"));
        Seikyu_frm form(db);
        // The window is shown and active before init(), since focus and visibility can only be
        // checked on a window that is on screen.
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.windowTitle(), QStringLiteral("請求処理"));
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("2011"));
        QCOMPARE(form.ebox(1)->text(), QStringLiteral("5"));
        QCOMPARE(form.ebox(2)->text(), QStringLiteral("2011/05/31"));
        QCOMPARE(form.lYobi1()->text(), QStringLiteral("火曜"));
        QCOMPARE(form.sSyukeibi()->text(), QString());
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));
        // The text is selected, so typing replaces the year instead of adding to it.
        QVERIFY(form.ebox(0)->hasSelectedText());
        QVERIFY(!form.eSaihi()->isVisible() && !form.Label1()->isVisible() && !form.saihiLabel()->isVisible());
        for (int i = 0; i <= 6; ++i) QVERIFY(form.Command(i)->isEnabled());
        test::MaybeScreenshot(&form, QStringLiteral("Seikyu_frm"));

        // The keyboard path: year, month, 作成日 written back with its weekday, the button.
        QTest::keyClick(form.ebox(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.ebox(1));
        QTest::keyClick(form.ebox(1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.ebox(2));
        // A short entry is completed on Enter: "6.1" becomes 2011/06/01, and the weekday follows
        // it to Wednesday.
        typeAndEnter(form.ebox(2), QStringLiteral("6.1"));
        QCOMPARE(form.ebox(2)->text(), QStringLiteral("2011/06/01"));
        QCOMPARE(form.lYobi1()->text(), QStringLiteral("水曜"));
        QCOMPARE(QApplication::focusWidget(), form.Command(0));

        // The two refusals bill nothing.
        QTest::keyClick(form.Command(0), Qt::Key_Return);
        form.ebox(2)->clear();
        QTest::mouseClick(form.Command(0), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), (QStringList{QStringLiteral("月度と作成日の月が違います。"),
                                                QStringLiteral("作成日を正しく入れて下さい。")}));
        // The refusals must come before any table is written, so all three are checked for rows.
        QCOMPARE(rowsOf(db, "TtoD"), 0);
        QCOMPARE(rowsOf(db, "Dud"), 0);
        QCOMPARE(rowsOf(db, "Syukei"), 0);

        // A date that is no date empties the box on Enter.
        typeAndEnter(form.ebox(2), QStringLiteral("2011/02/30"));
        QCOMPARE(form.ebox(2)->text(), QString());
        QCOMPARE(form.lYobi1()->text(), QString());

        dialogs.clear();
        // May 20 agrees with the month box, so this run goes through.
        typeAndEnter(form.ebox(2), QStringLiteral("5/20"));
        QTest::keyClick(form.Command(0), Qt::Key_Return);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("集計しました。")});
        QCOMPARE(ReadTtoD(db, 1, 2011, 5).Gaku, Currency::fromYen(3240));
        // Customer 2 has no sales row, yet the run writes a TtoD row for that customer too.
        QVERIFY(ReadTtoD(db, 2, 2011, 5).exists);
        QCOMPARE(rowsOf(db, "Dud"), 1);
        // The label shows the run's date once the month box is left.
        QCOMPARE(form.sSyukeibi()->text(), QString());
        // The focus goes back to the year box so that the two boxes can be left one after the
        // other and told apart.
        form.ebox(0)->setFocus();
        QTest::keyClick(form.ebox(0), Qt::Key_Return);
        QCOMPARE(form.sSyukeibi()->text(), QString());  // leaving the year box does not
        QTest::keyClick(form.ebox(1), Qt::Key_Return);
        QCOMPARE(form.sSyukeibi()->text(), QStringLiteral("2011/05/20"));

        // The consignor bank list: the chosen code in four digits, then on as after Enter.
        const LookupShow old = SetLookupShow([](LookupForm& list) { list.List_Click(0); });
        form.ebox(5)->setFocus();
        QTest::mouseClick(form.F6(0), Qt::LeftButton);
        SetLookupShow(old);
        // The first row is bank 5, written into the box as 0005.
        QCOMPARE(form.ebox(5)->text(), QStringLiteral("0005"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));
        // What the direct-debit operations are handed: the boxes as they stand.
        const SeikyuBoxes b = form.boxes();
        QCOMPARE(QStringList({b.year, b.month, b.sakuseibi, b.bankCode, b.saihi}),
                 QStringList({QStringLiteral("2011"), QStringLiteral("5"), QStringLiteral("2011/05/20"), QStringLiteral("0005"),
                              QString()}));
        QCOMPARE(form.today(), QDate(2011, 5, 31));
    }

    void bankScreen()
    {
        Database& db = tmp->db();
        // One ordinary bank, code 2, and the post office row 9900, which shares the table but must
        // stay out of reach on this screen.
        db.exec(QStringLiteral("INSERT INTO Bnk (Code, Stn, BkName, StnName, ItakuCode, Itakusya, fName, Syurui, KozaNo) "
                               "VALUES (9900, 1, 'ﾕｳｾｲ', ' ', '1', 'ｶﾌﾞﾛ', 'jiharai', ' ', '1'), "
                               "(2, 3, 'ﾆｷﾞﾝ', 'ﾎﾝﾃﾝ', '99', 'ｶﾌﾞﾛ', 'FD.TXT', '1', '7')"));
        MstBnk_frm form(db);
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.windowTitle(), QStringLiteral("委託銀行マスター"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));
        QVERIFY(!form.F6(0)->isVisible());
        QCOMPARE(form.ebox(0)->text(), QString());

        // A new code: the boxes stay empty, the code as typed; then each box in turn.
        typeAndEnter(form.ebox(0), QStringLiteral("5"));
        // A new code is left as typed; four digits appear only once a stored row is loaded, as
        // with 0005 further down.
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("5"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(1));
        typeAndEnter(form.ebox(1), QStringLiteral("12"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(2));
        // The hiragana text is turned into half-width katakana when the box is left, so it is
        // compared after Enter.
        test::CommitText(form.ebox(2), QStringLiteral("てすと"));
        QTest::keyClick(form.ebox(2), Qt::Key_Return);
        QCOMPARE(form.ebox(2)->text(), QStringLiteral("ﾃｽﾄ"));
        test::CommitText(form.ebox(3), QStringLiteral("ほんてん"));
        QTest::keyClick(form.ebox(3), Qt::Key_Return);
        typeAndEnter(form.ebox(4), QStringLiteral("1234567"));
        test::CommitText(form.ebox(5), QStringLiteral("かぶろ"));
        QTest::keyClick(form.ebox(5), Qt::Key_Return);
        // The box itself takes this name and the focus moves on; the ".." is refused only when
        // saving.
        typeAndEnter(form.ebox(6), QStringLiteral("..\\FD.TXT"));
        typeAndEnter(form.ebox(7), QStringLiteral("1"));
        typeAndEnter(form.ebox(8), QStringLiteral("1234567"));
        QCOMPARE(QApplication::focusWidget(), form.Btn(2));  // after the last box, 保存
        test::MaybeScreenshot(&form, QStringLiteral("MstBnk_frm"));

        // A refused file name keeps every box as typed, the file name selected.
        QTest::keyClick(form.Btn(2), Qt::Key_Return);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("ファイル名に「..」は使えません。")});
        // Still the two rows from the start, so the refused save wrote nothing.
        QCOMPARE(rowsOf(db, "Bnk"), 2);
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("5"));
        QCOMPARE(form.ebox(5)->text(), QStringLiteral("ｶﾌﾞﾛ"));
        // The focus goes to the box that has to be corrected, not to the first one.
        QCOMPARE(QApplication::focusWidget(), form.ebox(6));
        QVERIFY(form.ebox(6)->hasSelectedText());

        dialogs.clear();
        // The yen sign serves as the path separator here and is stored as typed, without being
        // changed into a backslash.
        form.ebox(6)->setText(QStringLiteral("C:¥FD¥DATA.TXT"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("SELECT BkName || '/' || Stn || '/' || fName FROM Bnk WHERE Code=5")).toString(),
                 QStringLiteral("ﾃｽﾄ/12/C:¥FD¥DATA.TXT"));
        // After a save the screen is empty again and waits for the next code.
        QCOMPARE(form.ebox(0)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));

        // Loading by code, the arrows (the post office left out), the post office refused.
        typeAndEnter(form.ebox(0), QStringLiteral("5"));
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("0005"));
        // The branch is stored as the number 12 and shown in three digits.
        QCOMPARE(form.ebox(1)->text(), QStringLiteral("012"));
        // The codes are now 2, 5 and 9900. From 5 the left arrow goes to 2; the right arrow goes
        // back to 5, and the next step skips 9900 and ends on an empty screen.
        QTest::mouseClick(form.cmdLeft(), Qt::LeftButton);
        QCOMPARE(form.ebox(2)->text(), QStringLiteral("ﾆｷﾞﾝ"));
        QTest::mouseClick(form.cmdRight(), Qt::LeftButton);
        QTest::mouseClick(form.cmdRight(), Qt::LeftButton);
        QCOMPARE(form.ebox(0)->text(), QString());
        // Typing the code directly is the other way to reach the post office row, and it is
        // refused with a message of its own.
        typeAndEnter(form.ebox(0), QStringLiteral("9900"));
        QCOMPARE(dialogs.alerts(), QStringList{MstBnkRules::PostOfficeMessage()});
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));
        QCOMPARE(form.ebox(2)->text(), QString());

        // An empty branch name: refused, nothing lost.
        dialogs.clear();
        typeAndEnter(form.ebox(0), QStringLiteral("2"));
        // Loaded from a stored row and then emptied, so the refusal can be checked against the
        // branch name still in the table.
        form.ebox(3)->clear();
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("支店名を入れてください。")});
        QCOMPARE(form.ebox(2)->text(), QStringLiteral("ﾆｷﾞﾝ"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(3));
        QCOMPARE(db.scalar(QStringLiteral("SELECT StnName FROM Bnk WHERE Code=2")).toString(), QStringLiteral("ﾎﾝﾃﾝ"));

        // 削除 asks, then deletes by code and branch.
        dialogs.answer(true);
        QTest::mouseClick(form.Btn(1), Qt::LeftButton);
        QCOMPARE(dialogs.questions(), QStringList{QStringLiteral("この委託を削除します。")});
        // Two rows at the start, plus the saved bank 5, less the deleted bank 2, makes two.
        QCOMPARE(rowsOf(db, "Bnk"), 2);
        QVERIFY(db.scalar(QStringLiteral("SELECT Code FROM Bnk WHERE Code=2")).isNull());
    }

    void postOfficeScreen()
    {
        Database& db = tmp->db();
        MstYubin_frm form(db);
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.windowTitle(), QStringLiteral("委託郵便局マスター"));
        // The table has no row yet, so the fixed code and the presets are what fills the boxes.
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("9900"));
        QVERIFY(!form.ebox(0)->isEnabled());
        QCOMPARE(form.ebox(2)->text(), MstYubinRules::PresetName());
        QCOMPARE(form.ebox(6)->text(), MstYubinRules::PresetFile());
        QVERIFY(!form.cmdLeft()->isVisible() && !form.cmdRight()->isVisible());
        QCOMPARE(QApplication::focusWidget(), form.ebox(1));

        // Two digits pass on Enter and the focus moves on; the length of the branch is checked
        // only when saving.
        typeAndEnter(form.ebox(1), QStringLiteral("12"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(2));
        form.ebox(4)->setText(QStringLiteral("12345678"));
        test::CommitText(form.ebox(5), QStringLiteral("かぶろ"));
        form.ebox(7)->setText(QStringLiteral("123456"));
        form.ebox(8)->setText(QStringLiteral("27"));
        test::CommitText(form.ebox(9), QStringLiteral("一般"));
        // Box 10 is left empty on purpose, to see how an empty text is stored and read back.
        form.ebox(10)->setFocus();
        QTest::keyClick(form.ebox(10), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.Btn(2));  // after the last box, 保存
        test::MaybeScreenshot(&form, QStringLiteral("MstYubin_frm"));

        // Branch "12": refused and kept; "012" saves the row 9900.
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QCOMPARE(dialogs.alerts(), QStringList{QStringLiteral("支店を入れてください。")});
        QCOMPARE(form.ebox(9)->text(), QStringLiteral("一般"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(1));
        QCOMPARE(rowsOf(db, "Bnk"), 0);
        typeAndEnter(form.ebox(1), QStringLiteral("012"));
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        // The list was not cleared, so one entry means that the second save brought no new
        // message.
        QCOMPARE(dialogs.alerts().size(), 1);
        // The empty box is stored as a single space, hence the blank at the end of the expected
        // text. A NULL in any column would make the whole joined text NULL.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Stn || '/' || Itakusya || '/' || Saifurikae || '/' || Keiyaku || '/' || Jimusyo "
                                          "FROM Bnk WHERE Code=9900")).toString(),
                 QStringLiteral("12/ｶﾌﾞﾛ/27/一般/ "));
        QCOMPARE(form.ebox(9)->text(), QString());  // cleared with its presets
        QCOMPARE(form.ebox(6)->text(), MstYubinRules::PresetFile());

        // Opened again, the stored row is shown.
        form.init();
        // The stored number 12 comes back in three digits.
        QCOMPARE(form.ebox(1)->text(), QStringLiteral("012"));
        QCOMPARE(form.ebox(8)->text(), QStringLiteral("27"));
        QCOMPARE(form.ebox(9)->text(), QStringLiteral("一般"));
        // The stored space is shown as an empty box, so it does not turn into text on the next
        // save.
        QCOMPARE(form.ebox(10)->text(), QString());
        QCOMPARE(GetYubin(db).keiyaku, QStringLiteral("一般"));
    }

    void consignorSettings()
    {
        Database& db = tmp->db();
        // Two of the codes 4 to 22 exist beforehand; the value for code 4 has blanks around it
        // that must be gone in the box.
        db.exec(QStringLiteral("INSERT INTO UserOP (Code, contents) VALUES (4, ' 12 '), (22, '27')"));
        BKItaku_frm form(db);
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.windowTitle(), QStringLiteral("委託銀行"));
        QCOMPARE(form.ebox(0)->text(), QStringLiteral("12"));
        // The last boxes are crossed: code 22 belongs to box 16, and code 21, checked after the
        // save, to box 17.
        QCOMPARE(form.ebox(16)->text(), QStringLiteral("27"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(0));
        // Only the box with the focus is expected in this colour; box 8 stands for the others.
        QCOMPARE(form.ebox(0)->palette().color(QPalette::Base), QColor(192, 255, 255));
        QVERIFY(form.ebox(8)->palette().color(QPalette::Base) != QColor(192, 255, 255));
        test::MaybeScreenshot(&form, QStringLiteral("BKItaku_frm"));

        // A text cut to its 40 bytes on Enter; the focus through the boxes, 17 before 16.
        typeAndEnter(form.ebox(2), QString(45, u'x'));
        QCOMPARE(form.ebox(2)->text(), QString(40, u'x'));
        QCOMPARE(QApplication::focusWidget(), form.ebox(3));
        form.ebox(15)->setFocus();
        QTest::keyClick(form.ebox(15), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.ebox(17));
        QTest::keyClick(form.ebox(17), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.ebox(16));
        QTest::keyClick(form.ebox(16), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.Btn());

        // Set directly without leaving the box by key, so the save has to take the text as it
        // stands in the box.
        form.ebox(17)->setText(QStringLiteral("123456789012"));
        QTest::keyClick(form.Btn(), Qt::Key_Return);
        QVERIFY(dialogs.calls.empty());
        // The save writes a row for each of the 19 codes 4 to 22, also where the box is empty,
        // although only two rows existed before.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM UserOP WHERE Code BETWEEN 4 AND 22")).toInt(), 19);
        QCOMPARE(db.scalar(QStringLiteral("SELECT contents FROM UserOP WHERE Code=21")).toString(), QStringLiteral("123456789012"));
        QCOMPARE(form.ebox(17)->text(), QStringLiteral("123456789012"));  // the boxes keep their texts
        // Cleared on screen only, so the text seen after init() can only have come from the
        // database.
        form.ebox(2)->clear();
        form.init();
        QCOMPARE(form.ebox(2)->text(), QString(40, u'x'));
        QCOMPARE(form.ebox(3)->text(), QString());
    }

    // Each box of the two consignor masters with its caption, and its text
    // cut to its length in bytes when the box is left.
    void consignorBoxes()
    {
        struct Box {
            const char* label;
            int bytes;
        };
        // The position in each table is the box index, so the order has to follow the screen. The
        // lengths are in bytes, which matters for Japanese text, where a character can take more
        // than one.
        const Box bank[] = {{"銀行コード", 4}, {"支店", 3},       {"銀行名", 15},    {"支店名", 15}, {"委託者コード", 10},
                            {"委託者名", 40},  {"ファイル名", 40}, {"種別", 1},       {"口座番号", 7}};
        const Box post[] = {{"郵便局コード", 4}, {"支店", 3},          {"郵便局", 15},   {"支店名", 15},
                            {"委託者コード", 10}, {"委託者名", 40},     {"ファイル名", 40}, {"口座番号", 12},
                            {"再振替日", 2},      {"契約種別", 20},     {"受入事務センター", 20}};
        MstBnk_frm bnk(tmp->db());
        MstYubin_frm yubin(tmp->db());
        // Both forms are driven through their common base MasterScreen, so one loop serves them.
        const struct { MasterScreen* form; const Box* boxes; int count; } screens[] = {
            {&bnk, bank, int(std::size(bank))}, {&yubin, post, int(std::size(post))}};
        for (const auto& s : screens) {
            test::ShowActive(*s.form);
            s.form->init();
            // Checked before the loop, so that a box added to or removed from a form is noticed
            // and no index runs past the boxes.
            QCOMPARE(s.form->boxCount(), s.count);
            for (int i = 0; i < s.count; ++i) {
                const QString where = s.form->windowTitle() + QStringLiteral(" ebox(%1)").arg(i);
                QVERIFY2(s.form->boxLabel(i)->text() == QString::fromUtf8(s.boxes[i].label), qPrintable(where));
                TextBox* box = s.form->ebox(i);
                if (!box->isEnabled()) continue;  // the post office's fixed code
                box->setFocus();
                // The digit 1 takes one byte, so the length of the text equals its bytes; 50 is
                // longer than the longest limit, 40, so every box has something to cut.
                box->setText(QString(50, u'1'));
                // Moving the focus away is what cuts the text. The button only receives the focus
                // and is not pressed, so nothing is saved.
                s.form->Btn(2)->setFocus();
                QVERIFY2(box->text() == QString(s.boxes[i].bytes, u'1'), qPrintable(where + QStringLiteral(": ") + box->text()));
            }
        }
        // Cutting a text happens without a message, on both screens.
        QVERIFY(dialogs.calls.empty());
    }

    // The four buttons open the screens; the second 銀行委託者設定 stays invisible.
    void menuButtons()
    {
        main_menu menu;
        RegisterScreens(menu);
        // Button 10 is connected like the others, yet it stays hidden once the menu is shown.
        for (int i : {16, 14, 15, 10}) QVERIFY(menu.Command(i)->isEnabled());
        // A child widget counts as visible only when its window is shown, so the visibility checks
        // have to come after this call.
        menu.show();
        QVERIFY(menu.Command(14)->isVisible());
        QVERIFY(!menu.Command(10)->isVisible());
        QCOMPARE(menu.Command(16)->text(), QStringLiteral("請求処理"));
        QCOMPARE(menu.Command(14)->text(), QStringLiteral("銀行委託者設定"));
        QCOMPARE(menu.Command(15)->text(), QStringLiteral("郵便委託者設定"));
    }
};

KAVRO_QTEST_MAIN(BillingForms)
#include "BillingForms_qtest.moc"
