#pragma once
// What the form tests share: a fresh database and the scripted dialogs for
// each test function, a form shown as the active window, and text committed
// the way an input method does.
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QObject>
#include <QTest>
#include <QWidget>
#include <memory>

namespace kavro::test {

class FormTest : public QObject {
protected:
    std::unique_ptr<TempDatabase> tmp;
    FakeDialogs dialogs;
    std::unique_ptr<ScopedDialogProvider> use;

    void begin()
    {
        tmp = std::make_unique<TempDatabase>();
        use = std::make_unique<ScopedDialogProvider>(dialogs);
        dialogs.clear();
    }
    void end()
    {
        use.reset();
        tmp.reset();
    }
};

// Xvfb has no window manager to activate a window: the test does it.
inline void ShowActive(QWidget& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Japanese text as an input method commits it (QTest types ASCII only).
inline void CommitText(QWidget* box, const QString& text)
{
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QApplication::sendEvent(box, &ev);
}

}  // namespace kavro::test
