// The main menu's "請求書印刷" and "請求一覧表" open their screens, once
// each, prepared by init on every press.
#include "app/Startup.h"
#include "app/main_menu.h"
#include "reports/RepoSeikyu_frm.h"
#include "reports/SeikyuPrt_frm.h"
#include "shell/TextBox.h"
#include "support/TestSupport.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kavro;

namespace {

// Collects the top-level widgets that are a Form and still visible. qobject_cast gives null for
// other windows, and a closed or hidden screen does not count, so a size of 1 after a second press
// shows that no second window was opened.
template <class Form>
QList<Form*> visibleScreens()
{
    QList<Form*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<Form*>(w); s && s->isVisible()) out << s;
    return out;
}

}  // namespace

class ReportMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void invoiceAndBillingListButtons()
    {
        main_menu menu;
        RegisterScreens(menu);
        menu.show();
        QCOMPARE(menu.Command(5)->text(), QStringLiteral("請求書印刷"));
        QCOMPARE(menu.Command(7)->text(), QStringLiteral("請求一覧表"));
        QVERIFY(menu.Command(5)->isEnabled());
        QVERIFY(menu.Command(7)->isEnabled());

        QTest::mouseClick(menu.Command(5), Qt::LeftButton);
        const auto invoices = visibleScreens<SeikyuPrt_frm>();
        QCOMPARE(invoices.size(), 1);
        QCOMPARE(invoices[0]->windowTitle(), QStringLiteral("請求書発行"));
        // The two typed values act as markers. After the second press "99" must still be there,
        // which shows it is the same screen object, while the impossible month "13" must be gone,
        // which shows that init ran again.
        invoices[0]->ebox(SeikyuPrt_frm::Last)->setText(QStringLiteral("99"));
        invoices[0]->ebox(SeikyuPrt_frm::Month)->setText(QStringLiteral("13"));
        QTest::mouseClick(menu.Command(5), Qt::LeftButton);  // init again on the same screen
        QCOMPARE(visibleScreens<SeikyuPrt_frm>().size(), 1);
        QCOMPARE(invoices[0]->ebox(SeikyuPrt_frm::Last)->text(), QStringLiteral("99"));
        QVERIFY(invoices[0]->ebox(SeikyuPrt_frm::Month)->text() != QStringLiteral("13"));

        QTest::mouseClick(menu.Command(7), Qt::LeftButton);
        const auto lists = visibleScreens<RepoSeikyu_frm>();
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists[0]->windowTitle(), QStringLiteral("請求一覧表"));
        QCOMPARE(lists[0]->List()->columnCount(), 13);
        // The menu lives on the stack and is left out; the other screens are closed before it goes
        // out of scope. topLevelWidgets() returns a list of its own, so closing windows inside the
        // loop does not disturb the iteration.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &menu) w->close();
    }
};

KAVRO_QTEST_MAIN(ReportMenuTest)
#include "ReportMenu_qtest.moc"
