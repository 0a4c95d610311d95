// The main menu's dispatch: one instance per screen with init on every
// press, the hidden gesture, disabled buttons and the relayout.
#include "support/QtTestMain.h"
#include "app/main_menu.h"
#include "shell/Screen.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kavro;

namespace {

// Clicks through a real main menu with stub screens in place of the program's own. The stub counts
// its init calls, and the factories given to the menu hand the test a pointer to what they made,
// so a test can tell a screen being built from one being reused.
struct StubScreen : QWidget, Screen {
    int inits = 0;
    void init() override { ++inits; }
};

}  // namespace

class MainMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aScreenExistsOnceAndEveryPressCallsInit()
    {
        main_menu menu;
        int made = 0;
        StubScreen* screen = nullptr;
        menu.setScreen(13, [&] {
            ++made;
            return screen = new StubScreen;
        });
        QVERIFY(!menu.Command(0)->isEnabled());  // no screen yet: shown, but disabled
        QVERIFY(menu.Command(13)->isEnabled());
        menu.show();
        QTest::mouseClick(menu.Command(13), Qt::LeftButton);
        QTest::mouseClick(menu.Command(13), Qt::LeftButton);
        QCOMPARE(made, 1);
        QCOMPARE(screen->inits, 2);
        QVERIFY(screen->isVisible());
        QVERIFY(screen->isWindow());
        menu.Command_Click(42);  // another index does nothing
    }

    void theHiddenGestureOpensTheEditorOnlyOnTheBackground()
    {
        main_menu menu;
        StubScreen* editor = nullptr;
        int runs = 0;
        menu.setHiddenEditor([&] { return editor = new StubScreen; });
        menu.setAction(6, [&] { ++runs; });
        menu.show();
        // The clicks below each miss one condition: on a button, without Alt, on a label. Only the
        // last, with the three keys on bare background, may make the editor; the button still runs
        // its action with the keys held.
        const auto all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        QTest::mouseClick(menu.Command(6), Qt::LeftButton, all);
        QCOMPARE(runs, 1);
        QVERIFY(!editor);
        QTest::mouseClick(&menu, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(5, 350));
        QVERIFY(!editor);
        QTest::mouseClick(static_cast<QWidget*>(menu.Label(0)), Qt::LeftButton, all);
        QVERIFY(!editor);
        QTest::mouseClick(&menu, Qt::LeftButton, all, QPoint(5, 350));
        QVERIFY(editor);
        QCOMPARE(editor->inits, 1);
    }

    void resizingBeforeTheFirstActivationChangesNothing()
    {
        main_menu menu;
        const QRect before = menu.Command(13)->geometry();
        menu.resize(menu.width() * 11 / 10, menu.height());
        QCOMPARE(menu.Command(13)->geometry(), before);
        menu.show();
        menu.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        const int w = menu.width();
        menu.resize(w * 2, menu.height());
        // Polled, because the new layout may arrive only with later events. The bound lies between
        // unchanged and doubled: a button 100 wide must grow past 150. Only the window's width was
        // changed, so the height must stay.
        QTRY_VERIFY(menu.Command(13)->width() > before.width() * 3 / 2);
        QCOMPARE(menu.Command(13)->height(), before.height());
    }
};

KAVRO_QTEST_MAIN(MainMenuTest)
#include "MainMenu_qtest.moc"
