#pragma once
// The one handler of the errors a screen's action lets escape.
//
// The program's application object, and that of every screen test, is a
// KavroApplication. An exception that escapes an event handler (a button's
// click, Enter in a box, a menu action, a timer) ends in its notify(), which
// shows it through ShowActionError; the event loop then goes on. Rules write
// through Transaction (platform/Database.h): while the exception travels to
// the handler, every Transaction it passes is rolled back, so nothing of the
// failed action is written.
//
// A screen therefore catches nothing: it lets DbError pass. Code that must
// carry on after a failed step (keep the typed grid, release a report)
// calls RunAction, which shows the error through the same function:
//
//     if (!RunAction([&] { rules_.Save(); })) return;   // shown; nothing written
//
// A Qt Test executable gets the same handler with KAVRO_QTEST_MAIN
// (tests/support/QtTestMain.h) in place of QTEST_MAIN; it provokes an error
// through events (QTest::mouseClick, QTest::keyClick), which pass notify().
// A GoogleTest of rules calls RunAction, or checks the DbError itself.
#include <QApplication>
#include <exception>
#include <functional>

namespace kavro {

class DbError;

// What the user reads of a database error: that nothing was written, the
// cause in plain words, the error's number and the engine's text.
QString DbErrorMessage(const DbError& e);
// The cause of an error number in plain words ("ディスクがいっぱいです。").
QString DbErrorCause(int code);

// Shows the error in the system's message dialog (Alert). Never throws.
void ShowActionError(const std::exception& e);
// Runs the action; an exception is shown by ShowActionError and false
// returned. True when the action ended normally.
bool RunAction(const std::function<void()>& action);

class KavroApplication : public QApplication {
public:
    KavroApplication(int& argc, char** argv);
    // Every event goes through here; an exception out of its handler is
    // shown, and the event counts as handled.
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kavro
