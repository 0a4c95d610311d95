// The keyboard handling of entry boxes on a small form:
//   0 box0   1 box1   2 label   3 box3   4 box4 (hidden)   5 box5 (MaxLength 5)
//   6 button 7 grid   8 combo
#include "support/QtTestMain.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/TextBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>
#include <memory>

using namespace kavro;

namespace {

// The controls are children of w and are deleted with it, so the raw pointers need no cleanup. w
// must stay the first member, because members are initialised in the order they are declared. The
// order of creation also gives the positions that FormControls reports.
struct Form {
    QWidget w;
    TextBox* box0 = new TextBox(&w, 0);
    TextBox* box1 = new TextBox(&w, 1);
    QLabel* label = new QLabel(QStringLiteral("名称"), &w);
    TextBox* box3 = new TextBox(&w, 3);
    TextBox* box4 = new TextBox(&w, 4);
    // Tab position 5 and a limit of 5, which is counted in bytes when the box is left.
    TextBox* box5 = new TextBox(&w, 5, 5);
    QPushButton* button = new QPushButton(QStringLiteral("登録"), &w);
    QTableWidget* grid = new QTableWidget(3, 2, &w);
    QComboBox* combo = new QComboBox(&w);
    EntryKeys* keys = new EntryKeys(&w);

    Form()
    {
        setTabIndex(label, 2);
        setTabIndex(button, 6);
        setTabIndex(grid, 7);
        setTabIndex(combo, 8);
        combo->addItems({QStringLiteral("現金"), QStringLiteral("振替")});
        // Starts on a real entry so that ClearForm's change to -1 can be seen.
        combo->setCurrentIndex(1);
        box4->hide();
        int y = 0;
        for (QWidget* c : {static_cast<QWidget*>(box0), static_cast<QWidget*>(box1), static_cast<QWidget*>(label),
                           static_cast<QWidget*>(box3), static_cast<QWidget*>(box5), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(combo)}) {
            c->setGeometry(10, y, 200, 24);
            y += 28;
        }
        grid->setGeometry(220, 0, 200, 150);
        keys->attachAll();
    }
};

// Activation matters as well as exposure: QApplication::focusWidget() finds a control only in the
// active window.
bool show(QWidget& w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

}  // namespace

class FocusTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Form> f;

private Q_SLOTS:
    void init()
    {
        // Built anew before every test and every data row, so texts, focus and key actions do not
        // carry over.
        f = std::make_unique<Form>();
        QVERIFY(show(f->w));
    }
    void cleanup() { f.reset(); }

    void keysMapLikeEnterAndUp_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("landsOn");  // tab position of the focus after the key in box3
        // Forward from 3 the hidden box at 4 is passed over and the focus lands on 5. With Ctrl
        // held the move goes forward even together with Shift.
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << 5;
        // Up from box3 meets the label at 2, which sends it to position 0.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("Tab with Shift") << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 5;
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << 5;
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 5;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 5;
        QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier) << 0;
        QTest::newRow("Down stays") << int(Qt::Key_Down) << int(Qt::NoModifier) << 3;
    }
    void keysMapLikeEnterAndUp()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, landsOn);
        // Used throughout to give a box the focus as well as to select its text.
        SelectText(f->box3);
        QTest::keyClick(f->box3, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(tabIndex(QApplication::focusWidget()), landsOn);
    }

    void enterBeforeALabelWrapsToTheStart()
    {
        f->box0->setText(QStringLiteral("123"));
        SelectText(f->box1);
        QTest::keyClick(f->box1, Qt::Key_Return);
        // Position 2 is a label: the move goes to position 0, not on to box3.
        QCOMPARE(QApplication::focusWidget(), f->box0);
        QCOMPARE(f->box0->selectedText(), QStringLiteral("123"));
    }

    void hiddenBoxIsSkippedBothWays()
    {
        f->box5->setText(QStringLiteral("AB"));
        SelectText(f->box3);
        // A hidden box is simply skipped, unlike a label, which sends the move to position 0. From
        // 3 the focus reaches 5, and Up from 5 comes back to 3.
        QTest::keyClick(f->box3, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f->box5);
        QCOMPARE(f->box5->selectedText(), QStringLiteral("AB"));
        QTest::keyClick(f->box5, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f->box3);
    }

    void upAtTheFirstBoxStaysAndReselects()
    {
        f->box0->setText(QStringLiteral("abc"));
        SelectText(f->box0);
        // Moving the cursor drops the selection, so the selection found after the key can only
        // come from the key.
        f->box0->setCursorPosition(1);
        QVERIFY(!f->box0->hasSelectedText());
        QTest::keyClick(f->box0, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), f->box0);
        QCOMPARE(f->box0->selectedText(), QStringLiteral("abc"));
    }

    void enterOnTheLastBoxReachesTheButtonWithoutPressingIt()
    {
        QSignalSpy clicked(f->button, &QPushButton::clicked);
        SelectText(f->box5);
        QTest::keyClick(f->box5, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f->button);
        // The key that moves the focus must be used up by the box; it may not go on to press the
        // button it has just reached.
        QCOMPARE(clicked.count(), 0);
    }

    void enterInADialogDoesNotPressItsDefaultButton()
    {
        QDialog d;
        auto* box = new TextBox(&d, 0);
        auto* ok = new QPushButton(QStringLiteral("OK"), &d);
        ok->move(0, 30);
        setTabIndex(ok, 1);
        // In a plain QDialog, Enter in a line edit presses the default button. The default is set
        // on purpose, so the test fails if the key gets through to the dialog.
        ok->setDefault(true);
        QSignalSpy clicked(ok, &QPushButton::clicked);
        // Declared after the dialog and therefore destroyed before it.
        EntryKeys keys(&d);
        keys.attachAll();
        QVERIFY(show(d));
        SelectText(box);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ok);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(d.isVisible());
    }

    void screenActionRunsFirstAndMayKeepTheFocus()
    {
        QString seen;
        // With Next the usual move follows the action, here from 0 to 1. With Stay the action has
        // placed the focus itself, and it remains on box3 instead of moving on to 5. The action
        // also runs for Tab, not just for Enter.
        f->keys->onEnter(f->box0, [&](QLineEdit* box) {
            seen = box->text();
            return AfterEnter::Next;
        });
        f->keys->onEnter(f->box1, [&](QLineEdit*) {
            SelectText(f->box3);
            return AfterEnter::Stay;
        });
        f->box0->setText(QStringLiteral("42"));
        SelectText(f->box0);
        QTest::keyClick(f->box0, Qt::Key_Return);
        QCOMPARE(seen, QStringLiteral("42"));
        QCOMPARE(QApplication::focusWidget(), f->box1);
        QTest::keyClick(f->box1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f->box3);
    }

    void clickingIntoABoxSelectsNothing()
    {
        f->box3->setText(QStringLiteral("東京都"));
        SelectText(f->box0);
        QTest::mouseClick(f->box3, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
        QCOMPARE(QApplication::focusWidget(), f->box3);
        QVERIFY(!f->box3->hasSelectedText());
    }

    void arrivalSelectsByTheWayTheFocusCame_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("selected");
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("a move of the screen") << int(Qt::OtherFocusReason) << true;
        QTest::newRow("a shortcut") << int(Qt::ShortcutFocusReason) << true;
        QTest::newRow("the mouse") << int(Qt::MouseFocusReason) << false;
    }
    void arrivalSelectsByTheWayTheFocusCame()
    {
        QFETCH(int, reason);
        QFETCH(bool, selected);
        f->box3->setText(QStringLiteral("東京都"));
        // Leaves the box without a selection, so a row that expects one shows that the arrival
        // made it.
        f->box3->setCursorPosition(1);
        SelectText(f->box0);
        f->box3->setFocus(Qt::FocusReason(reason));
        QVERIFY(f->box3->hasFocus());
        QCOMPARE(f->box3->selectedText(), selected ? QStringLiteral("東京都") : QString());
    }

    void backFromAnotherWindowTheSelectionIsAsItWas()
    {
        f->box3->setText(QStringLiteral("東京都"));
        QTest::mouseClick(f->box3, Qt::LeftButton, {}, QPoint(3, 10));
        QVERIFY(!f->box3->hasSelectedText());
        QWidget other;
        QVERIFY(show(other));
        QVERIFY(show(f->w));
        // The focus returns through window system events some time after activation, so it is
        // waited for. Coming back to the window must not count as an arrival that selects the
        // text.
        QTRY_VERIFY(f->box3->hasFocus());
        QVERIFY(!f->box3->hasSelectedText());
    }

    void refusedValueKeepsTheBoxSelected()
    {
        f->keys->onEnter(f->box1, [](QLineEdit* b) { return b->text() == QLatin1String("ok") ? AfterEnter::Next : AfterEnter::Refuse; });
        f->box1->setText(QStringLiteral("ng"));
        // The click removes the selection first. Refuse then has to keep the focus and select the
        // rejected text again, so that typing replaces it.
        QTest::mouseClick(f->box1, Qt::LeftButton, {}, QPoint(3, 10));
        QVERIFY(!f->box1->hasSelectedText());
        QTest::keyClick(f->box1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f->box1);
        QCOMPARE(f->box1->selectedText(), QStringLiteral("ng"));
        f->box1->setText(QStringLiteral("ok"));
        QTest::keyClick(f->box1, Qt::Key_Tab);  // on past the label at 2: position 0
        QCOMPARE(QApplication::focusWidget(), f->box0);
    }

    void boxIsCutToItsBytesWhenLeft_data()
    {
        // Half-width katakana count one byte each and full-width characters two. Six half-width
        // ones are cut to five; 山田太 needs six bytes and keeps four, because half of 太 cannot be
        // kept; AB山 needs four and stays.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("half-width katakana") << QStringLiteral("ｱｲｳｴｵｶ") << QStringLiteral("ｱｲｳｴｵ");
        QTest::newRow("full-width") << QStringLiteral("山田太") << QStringLiteral("山田");
        QTest::newRow("within") << QStringLiteral("AB山") << QStringLiteral("AB山");
    }
    void boxIsCutToItsBytesWhenLeft()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        SelectText(f->box5);
        // Sent as key events with their own text, because QTest::keyClicks handles only ASCII
        // characters.
        for (QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, f->box5, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // While the box has the focus the text may exceed its limit; the cut comes only on
        // leaving.
        QCOMPARE(f->box5->text(), typed);
        // Leaving by the mouse cuts it as well as leaving by Enter.
        QTest::mouseClick(f->box3, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f->box3);
        QCOMPARE(f->box5->text(), kept);
    }

    void limitTextAndCopyIfBlank()
    {
        // An ordinary QLineEdit with no limit set must come through LimitText unchanged.
        QLineEdit unlimited;
        unlimited.setText(QStringLiteral("山田太郎"));
        LimitText(&unlimited);
        QCOMPARE(unlimited.text(), QStringLiteral("山田太郎"));

        struct Case { QString src, dst, result; };
        // A target of spaces counts as blank, but "0" and " x " do not and are kept as they are.
        // The copied text is cut to the target's limit, not the source's.
        const Case cases[] = {
            {QStringLiteral("ABC"), QStringLiteral("   "), QStringLiteral("ABC")},
            {QStringLiteral("ABC"), QString(), QStringLiteral("ABC")},
            {QStringLiteral("ABC"), QStringLiteral(" x "), QStringLiteral(" x ")},
            {QStringLiteral("ABC"), QStringLiteral("0"), QStringLiteral("0")},
            {QStringLiteral("山田ガス商店"), QString(), QStringLiteral("山田")},  // cut to 5 bytes
        };
        for (const Case& c : cases) {
            f->box0->setText(c.src);
            f->box5->setText(c.dst);
            CopyIfBlank(f->box0, f->box5);
            QCOMPARE(f->box5->text(), c.result);
        }
    }

    void clearFormKeepsGridRowsAndComboList()
    {
        f->box0->setText(QStringLiteral("1"));
        // Hidden boxes are cleared too, while the label, the grid rows and the combo's list
        // remain. The combo only loses its current choice.
        f->box4->setText(QStringLiteral("hidden"));
        f->grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("明細")));
        ClearForm(&f->w);
        QVERIFY(f->box0->text().isEmpty());
        QVERIFY(f->box4->text().isEmpty());
        QCOMPARE(f->grid->rowCount(), 3);
        QCOMPARE(f->grid->item(0, 0)->text(), QStringLiteral("明細"));
        QCOMPARE(f->combo->currentIndex(), -1);
        QCOMPARE(f->combo->count(), 2);
        QCOMPARE(f->label->text(), QStringLiteral("名称"));
    }

    void searchEndsWhenPositionZeroIsNoCandidate()
    {
        // Labels hold the first positions, as on a settings screen.
        QWidget w;
        auto* l0 = new QLabel(&w);
        auto* l1 = new QLabel(&w);
        setTabIndex(l0, 0);
        setTabIndex(l1, 1);
        auto* a = new TextBox(&w, 2);
        auto* b = new TextBox(&w, 3);
        b->move(0, 30);
        EntryKeys keys(&w);
        keys.attachAll();
        QVERIFY(show(w));
        a->setText(QStringLiteral("x"));
        SelectText(b);
        // The focus lands on the box at 2, the first one behind the labels. From there Up finds
        // only labels, so the focus stays and the text is selected again.
        QTest::keyClick(b, Qt::Key_Return);  // past the end, then position 0 is a label
        QCOMPARE(QApplication::focusWidget(), a);
        QTest::keyClick(a, Qt::Key_Up);  // back onto the labels
        QCOMPARE(QApplication::focusWidget(), a);
        QCOMPARE(a->selectedText(), QStringLiteral("x"));

        // Nothing usable at all: the focus stays where it was.
        a->hide();
        b->hide();
        auto* c = new QLineEdit(&w);  // no tab position
        c->show();
        c->setFocus();
        // With both boxes hidden there is no candidate left, as c has no tab position. Both
        // searches must still come to an end and leave the focus alone.
        NextFocus(&w, 2);
        PrevFocus(&w, 3);
        QCOMPARE(QApplication::focusWidget(), c);
    }

    void candidatesThatRefuseTheFocusDoNoHarm()
    {
        // A disabled box is still picked as the target but cannot take the focus. The focus
        // therefore stays on box3 and does not go on to the button at 6.
        f->box5->setEnabled(false);
        SelectText(f->box3);
        QTest::keyClick(f->box3, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f->box3);

        // A box in a hidden frame counts as visible; giving it the focus is harmless.
        auto* frame = new QFrame(&f->w);
        auto* inner = new TextBox(frame, 9);
        Q_UNUSED(inner);
        frame->hide();
        f->combo->setFocus();
        NextFocus(&f->w, 8);
        // Nothing is compared here. The key goes to whatever has the focus, or to the window if
        // nothing has, and the test only shows that this does no harm.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f->w, Qt::Key_A);
    }

    void focusControlByPositionInTheForm()
    {
        const QList<QWidget*> controls = FormControls(&f->w);
        // The grid's and the combo's inner widgets are not controls of the form.
        QCOMPARE(controls.size(), 9);
        QCOMPARE(controls.indexOf(f->box3), 3);
        FocusControl(&f->w, 3);
        QCOMPARE(QApplication::focusWidget(), f->box3);
        // A position past the last control is ignored, and the focus stays where it was.
        FocusControl(&f->w, 99);
        QCOMPARE(QApplication::focusWidget(), f->box3);
    }
};

KAVRO_QTEST_MAIN(FocusTest)
#include "Focus_qtest.moc"
