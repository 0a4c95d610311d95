#pragma once
// The main() of a screen test: QTEST_MAIN with the program's own
// application object, so that an error escaping a screen's action reaches
// the same handler as in the program (shell/ActionError.h) instead of
// ending the test run.
//
//     KAVRO_QTEST_MAIN(MyFormTest)
//     #include "MyForm_qtest.moc"
#include "shell/ActionError.h"

#include <QtTest>

#define KAVRO_QTEST_MAIN(TestObject) \
    QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(kavro::KavroApplication) QTEST_DISABLE_KEYPAD_NAVIGATION)
