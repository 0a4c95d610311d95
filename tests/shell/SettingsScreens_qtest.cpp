// The settings screen and the settings-row editor through their real forms.
#include "support/QtTestMain.h"
#include "shell/LoginPassword.h"
#include "shell/SettingsRows.h"
#include "shell/SharedState.h"
#include "shell/SysFunc_frm.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"
#include "shell/etc_frm.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace kavro;

namespace {

// Empty when the row does not exist, which lets the tests tell "not saved" from "saved as blank".
std::optional<QString> row(std::int64_t code)
{
    return ReadSettingRow(MainDb(), SettingsTable::zSysFunc, code);
}

// The stored text as it is, before the reading convention trims it.
QString rawRow(std::int64_t code)
{
    return MainDb().scalar(QStringLiteral("SELECT contents FROM zSysFunc WHERE Code=?"), {static_cast<long long>(code)}).toString();
}

// Enter moves the focus from box to box, so the wait makes sure that the keys reach the right one.
// On a timeout QTRY_VERIFY leaves just this function, and the calling test goes on. Typing does
// not clear the box; select its text first to replace it.
void typeInto(QLineEdit* box, const QString& text)
{
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

// Drives the forms with key presses and checks the rows they leave in the database.
class SettingsScreensTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempDatabase> t_;

private Q_SLOTS:
    // Qt Test runs this before each test. The forms work on the shared MainDb, so it is opened on
    // the temporary file. PreviewMode is global and would otherwise carry over from the test
    // before.
    void init()
    {
        t_ = std::make_unique<test::TempDatabase>();
        MainDb().open(t_->path(), test::TestKey());
        PreviewMode = false;
    }
    // The shared connection is closed first, so that the temporary database is not removed while
    // MainDb still has it open.
    void cleanup()
    {
        CloseDb();
        t_.reset();
    }

    void etcAddsTheThreeRowsAndThePrintModeHoldsAtOnce()
    {
        etc_frm f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.init();
        for (int i = 0; i < 3; ++i) QCOMPARE(f.ebox(i)->text(), QString());
        typeInto(f.ebox(0), QStringLiteral("25"));
        typeInto(f.ebox(1), QStringLiteral("123"));  // cut to its two bytes when left
        typeInto(f.ebox(2), QStringLiteral("1"));
        // Enter in the print mode box only moves to "保存".
        QVERIFY(f.Btn(1)->hasFocus());
        // Leaving the boxes has stored nothing yet; the rows are written when the button is
        // pressed.
        QVERIFY(!row(1));
        test::MaybeScreenshot(&f, QStringLiteral("etc_frm"));
        QTest::keyClick(f.Btn(1), Qt::Key_Space);
        // Boxes and rows are not numbered alike: box 0 is row 1, box 1 is row 3 and box 2 is row
        // 2.
        QCOMPARE(row(1), QStringLiteral("25"));
        QCOMPARE(row(3), QStringLiteral("12"));
        QCOMPARE(row(2), QStringLiteral("1"));
        // Saving also sets the global flag, so the new print mode holds without a restart.
        QVERIFY(PreviewMode);

        f.ebox(0)->clear();
        f.ebox(2)->setText(QStringLiteral("0"));
        f.Save();
        QCOMPARE(rawRow(1), QStringLiteral(" "));  // empty text is stored as one blank
        QVERIFY(!PreviewMode);

        // A second form shows what was really stored. The single blank in row 1 is trimmed on
        // reading, so the box comes up empty.
        etc_frm again;
        again.init();
        QCOMPARE(again.ebox(0)->text(), QString());
        QCOMPARE(again.ebox(1)->text(), QStringLiteral("12"));
        QCOMPARE(again.ebox(2)->text(), QStringLiteral("0"));
    }

    void editorLoadsAddsAndMasksTheLoginPassword()
    {
        MainDb().exec(QStringLiteral("INSERT INTO zSysFunc (Code, contents) VALUES (100, '1')"));
        MainDb().exec(QStringLiteral("INSERT INTO zSysFunc (Code, contents) VALUES (123, ?)"),
                      {HashLoginPassword(QStringLiteral("old"))});
        SysFunc_frm f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.init();

        // Enter in the code box loads the row and moves on to the contents. Enter there saves,
        // empties the code box and returns to it, ready for the next code.
        typeInto(f.ebox(0), QStringLiteral("100"));
        QCOMPARE(f.ebox(1)->text(), QStringLiteral("1"));
        QVERIFY(f.ebox(1)->hasFocus());
        // The loaded "1" is selected so that the typed "0" replaces it rather than being added to
        // it.
        f.ebox(1)->selectAll();
        typeInto(f.ebox(1), QStringLiteral("0"));
        QCOMPARE(row(100), QStringLiteral("0"));
        QVERIFY(f.ebox(0)->hasFocus());
        QCOMPARE(f.ebox(0)->text(), QString());

        // A code no row has: the contents box empties, the code stays, Enter adds the row.
        typeInto(f.ebox(0), QStringLiteral("77"));
        QCOMPARE(f.ebox(0)->text(), QStringLiteral("77"));
        QCOMPARE(f.ebox(1)->text(), QString());
        typeInto(f.ebox(1), QStringLiteral("abc"));
        QCOMPARE(row(77), QStringLiteral("abc"));

        // The login password is never shown; what is typed for it is masked and hashed.
        typeInto(f.ebox(0), QStringLiteral("123"));
        QCOMPARE(f.ebox(1)->echoMode(), QLineEdit::Password);
        // The stored hash must not reach the box either, not even behind the mask.
        QVERIFY(!f.ebox(1)->text().contains(QStringLiteral("pbkdf2")));
        test::MaybeScreenshot(&f, QStringLiteral("SysFunc_frm"));
        // The box holds some other text in place of the password. Saving that text as a new
        // password would lock the user out, so an untouched box has to leave the row alone.
        QTest::keyClick(f.ebox(1), Qt::Key_Return);  // saved untouched: the password stays
        QVERIFY(CheckLoginPassword(*row(123), QStringLiteral("old")));
        typeInto(f.ebox(0), QStringLiteral("123"));
        f.ebox(1)->selectAll();
        typeInto(f.ebox(1), QStringLiteral("new pass"));
        QVERIFY(!rawRow(123).contains(QStringLiteral("new pass")));
        QVERIFY(CheckLoginPassword(*row(123), QStringLiteral("new pass")));
        QVERIFY(!CheckLoginPassword(*row(123), QStringLiteral("old")));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the .moc file has to be included after it
// for its meta-object code to be compiled.
KAVRO_QTEST_MAIN(SettingsScreensTest)
#include "SettingsScreens_qtest.moc"
