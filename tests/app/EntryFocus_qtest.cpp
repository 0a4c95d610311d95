// The selection rule of the boxes on the screens of billing, daily entry and
// the reports, on the real forms: a box reached by the keyboard (Up, Enter,
// Tab) or given the focus by the screen's clearing has its whole text
// selected; a click with the mouse selects nothing.
#include "support/QtTestMain.h"
#include "billing/BKItaku_frm.h"
#include "billing/MstBnk_frm.h"
#include "billing/MstYubin_frm.h"
#include "billing/Seikyu_frm.h"
#include "entry/SlipG_frm.h"
#include "entry/SlipN2_frm.h"
#include "entry/Slip_frm.h"
#include "platform/Clock.h"
#include "reports/RepoDaichou_frm.h"
#include "reports/RepoSeikyu_frm.h"
#include "reports/SeikyuPrt_frm.h"
#include "shell/Focus.h"
#include "shell/Screen.h"
#include "support/FormTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

using namespace kavro;
using namespace kavro::test;

namespace {

using MakeScreen = std::function<QWidget*(Database&)>;

template <class Form>
MakeScreen make()
{
    return [](Database& db) -> QWidget* { return new Form(db); };
}

// The text boxes a user can reach, in tab order.
QList<QLineEdit*> reachableBoxes(QWidget* form)
{
    QList<QLineEdit*> out;
    for (QWidget* w : FormControls(form))
        if (auto* box = qobject_cast<QLineEdit*>(w); box && tabIndex(box) >= 0 && box->isVisible() && box->isEnabled())
            out << box;
    std::stable_sort(out.begin(), out.end(), [](const QLineEdit* a, const QLineEdit* b) { return tabIndex(a) < tabIndex(b); });
    return out;
}

bool wholeSelected(const QLineEdit* box) { return box->hasSelectedText() && box->selectedText() == box->text(); }

}  // namespace

Q_DECLARE_METATYPE(MakeScreen)

class EntryFocusTest : public FormTest {
    Q_OBJECT

    std::unique_ptr<FixedToday> today_;

private Q_SLOTS:
    void init()
    {
        begin();
        today_ = std::make_unique<FixedToday>(QDate(2011, 3, 9));
    }
    void cleanup()
    {
        today_.reset();
        end();
    }

    void keyboardArrivalSelectsAClickDoesNot_data()
    {
        QTest::addColumn<MakeScreen>("screen");
        QTest::newRow("Slip_frm") << make<Slip_frm>();
        QTest::newRow("SlipG_frm") << make<SlipG_frm>();
        QTest::newRow("SlipN2_frm") << make<SlipN2_frm>();
        QTest::newRow("Seikyu_frm") << make<Seikyu_frm>();
        QTest::newRow("SeikyuPrt_frm") << make<SeikyuPrt_frm>();
        QTest::newRow("RepoSeikyu_frm") << make<RepoSeikyu_frm>();
        QTest::newRow("RepoDaichou_frm") << make<RepoDaichou_frm>();
        QTest::newRow("MstBnk_frm") << make<MstBnk_frm>();
        QTest::newRow("MstYubin_frm") << make<MstYubin_frm>();
        QTest::newRow("BKItaku_frm") << make<BKItaku_frm>();
    }
    void keyboardArrivalSelectsAClickDoesNot()
    {
        QFETCH(MakeScreen, screen);
        std::unique_ptr<QWidget> form(screen(tmp->db()));
        ShowActive(*form);
        auto* s = dynamic_cast<Screen*>(form.get());
        QVERIFY(s);
        s->init();

        // The clearing of init leaves a box with the focus and its text selected.
        auto* first = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(first, "init leaves no box with the focus");
        QVERIFY(form->isAncestorOf(first));
        if (!first->text().isEmpty()) QVERIFY(wholeSelected(first));

        // Two boxes next to each other in tab order, each holding a text.
        const QList<QLineEdit*> boxes = reachableBoxes(form.get());
        QLineEdit* a = nullptr;
        QLineEdit* b = nullptr;
        for (qsizetype i = 1; i < boxes.size() && !a; ++i)
            if (tabIndex(boxes[i]) == tabIndex(boxes[i - 1]) + 1) {
                a = boxes[i - 1];
                b = boxes[i];
            }
        QVERIFY2(a && b, "no two neighbouring boxes");
        a->setText(QStringLiteral("12"));
        b->setText(QStringLiteral("34"));

        // A click places the cursor and selects nothing.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, b->height() / 2));
        QCOMPARE(QApplication::focusWidget(), b);
        QVERIFY(!b->hasSelectedText());
        // Up reaches the box before it with its whole text selected.
        QTest::keyClick(b, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), a);
        QVERIFY(wholeSelected(a));
        // Clicked again after the keyboard had selected it: nothing selected.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, b->height() / 2));
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(3, a->height() / 2));
        QCOMPARE(QApplication::focusWidget(), a);
        QVERIFY(!a->hasSelectedText());
        // Shift+Tab is Up.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, b->height() / 2));
        QTest::keyClick(b, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), a);
        QVERIFY(wholeSelected(a));
    }
};

KAVRO_QTEST_MAIN(EntryFocusTest)
#include "EntryFocus_qtest.moc"
