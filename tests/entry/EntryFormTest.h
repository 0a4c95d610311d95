#pragma once
// What the tests of the entry forms share: keys sent to the focused box, and
// the search lists answered with their first row.
#include "master/HelpDeal_frm.h"
#include "master/LookupForm.h"
#include "support/FormTest.h"

#include <QApplication>
#include <QTest>

namespace kavro::test {

class EntryFormTest : public FormTest {
protected:
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void enter() { QTest::keyClick(focused(), Qt::Key_Return); }
    static void typeEnter(const QString& text)
    {
        QTest::keyClicks(focused(), text);
        enter();
    }
};

// While it lives, every search list chooses its first row (the customer
// search first lists everyone, as its search button would).
class FirstRowLookups {
public:
    FirstRowLookups()
        : old_(SetLookupShow([](LookupForm& list) {
              if (auto* deal = qobject_cast<HelpDeal_frm*>(&list)) deal->MakeSql();
              list.List_Click(0);
          }))
    {
    }
    ~FirstRowLookups() { SetLookupShow(old_); }
    FirstRowLookups(const FirstRowLookups&) = delete;
    FirstRowLookups& operator=(const FirstRowLookups&) = delete;

private:
    LookupShow old_;
};

}  // namespace kavro::test
