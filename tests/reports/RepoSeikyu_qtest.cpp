// The billing list screen through its real form: the opening, the Enter
// path to "表示", the grid, the area lookup, the export, and the print's
// messages (Cancel silent, a failed print said).
#include "master/LookupForm.h"
#include "output/SheetFixture.h"
#include "platform/Clock.h"
#include "reports/InvoiceFixture.h"
#include "reports/RepoSeikyu_frm.h"
#include "shell/TextBox.h"
#include "support/FormTest.h"
#include "support/QtTestMain.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace kavro;
using F = kavro::RepoSeikyu_frm;

class RepoSeikyuForm : public test::FormTest {
    Q_OBJECT
private:
    static void enter(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

private Q_SLOTS:
    void init()
    {
        begin();
        Database& db = tmp->db();
        db.exec(QStringLiteral("INSERT INTO Rte (Code,Kana,Namae) VALUES (1,'ｷﾀ','北町'),(2,'ﾐﾅﾐ','南町')"));
        test::InvoiceFixture f{db};
        f.customer(10, "山田商店", 1, 20);
        f.customer(20, "鈴木", 1, 10);
        f.customer(30, "佐藤", 2, 10);
        f.totals(10, 2026, 3, "5000", "3000", "5000", "5000");
        f.totals(20, 2026, 3, "0", "0", "1200", "0");
        f.totals(30, 2026, 3, "-1000", "2000", "0", "0");
        f.reading(10, 2026, 3, 15, "1000", "1123.4", "123.4", "3000");
    }
    void cleanup() { end(); }

    void enterPathAndTheGrid()
    {
        FixedToday today(QDate(2026, 3, 31));
        F form(tmp->db());
        test::ShowActive(form);
        form.init();
        QCOMPARE(form.windowTitle(), QStringLiteral("請求一覧表"));
        QCOMPARE(form.ebox(F::Year)->text(), QStringLiteral("2026"));
        QCOMPARE(form.ebox(F::Month)->text(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(F::Year));
        QCOMPARE(form.List()->columnCount(), 13);
        QCOMPARE(form.List()->rowCount(), 0);
        QVERIFY(!form.ChkGaku()->isChecked());

        QTest::keyClick(form.ebox(F::Year), Qt::Key_Return);
        QTest::keyClick(form.ebox(F::Month), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.ebox(F::Area));
        enter(form.ebox(F::Area), QStringLiteral("1"));
        QCOMPARE(form.sRte()->text(), QStringLiteral("北町"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(F::First));
        enter(form.ebox(F::First), QStringLiteral("12a"));  // counts as 12
        QCOMPARE(form.sNamaeS()->text(), QStringLiteral(" "));
        QCOMPARE(QApplication::focusWidget(), form.ebox(F::Last));
        enter(form.ebox(F::Last), QStringLiteral("30"));
        QCOMPARE(form.sNamaeE()->text(), QStringLiteral("佐藤"));
        QCOMPARE(QApplication::focusWidget(), form.Btn(1));  // straight to 表示
        QCOMPARE(form.List()->rowCount(), 0);                // 表示 fills, not Enter
        QTest::keyClick(form.Btn(1), Qt::Key_Return);
        // Area 1 and codes 12 to 30: 鈴木 alone, then 合計.
        QCOMPARE(form.List()->rowCount(), 2);
        QCOMPARE(form.List()->item(0, 2)->text(), QStringLiteral("20"));
        QCOMPARE(form.List()->item(0, 8)->text(), QString());  // no gas: empty
        QCOMPARE(form.List()->item(0, 4)->text(), QStringLiteral("0"));
        QCOMPARE(form.List()->item(1, 1)->text(), QStringLiteral("合計"));

        form.ebox(F::Area)->clear();
        form.ebox(F::First)->clear();
        form.ebox(F::Last)->clear();
        QTest::mouseClick(form.Btn(1), Qt::LeftButton);
        QCOMPARE(form.List()->rowCount(), 4);
        test::MaybeScreenshot(&form, QStringLiteral("RepoSeikyu_frm"));

        // init again: year and month afresh, the other boxes emptied, the
        // names and the check box kept.
        form.ChkGaku()->setChecked(true);
        form.init();
        QCOMPARE(form.ebox(F::Last)->text(), QString());
        QCOMPARE(form.sNamaeE()->text(), QStringLiteral("佐藤"));
        QVERIFY(form.ChkGaku()->isChecked());
        QCOMPARE(form.List()->rowCount(), 0);
    }

    void lookupExportAndPrint()
    {
        F form(tmp->db());
        test::ShowActive(form);
        form.init();
        form.ebox(F::Year)->setText(QStringLiteral("2026"));
        form.ebox(F::Month)->setText(QStringLiteral("3"));
        QStringList exported;
        form.exporter = [&](const QString& title, const QString& c1, const QString& c2, QTableWidget*) {
            exported << title << c1 << c2;
        };
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);  // an empty grid: nothing
        QVERIFY(exported.isEmpty());

        const LookupShow old = SetLookupShow([](LookupForm& list) { list.List_Click(1); });
        form.F6_Click(2);  // the area list: 南町, its name, on to the first customer
        SetLookupShow(old);
        QCOMPARE(form.ebox(F::Area)->text(), QStringLiteral("2"));
        QCOMPARE(form.sRte()->text(), QStringLiteral("南町"));
        QCOMPARE(QApplication::focusWidget(), form.ebox(F::First));
        QTest::mouseClick(form.Btn(1), Qt::LeftButton);
        QCOMPARE(form.List()->rowCount(), 2);
        QTest::mouseClick(form.Btn(2), Qt::LeftButton);
        QCOMPARE(exported, (QStringList{"請求一覧", "2026/3分  ルート : 南町", " :  ～  : "}));

        // Cancel in the printer dialog: silent. A print that fails: said.
        test::TemplateFolder folder;  // no templates in it
        test::KeepingOutput out;
        form.choosePrinter = [] { return false; };
        QTest::mouseClick(form.Btn(0), Qt::LeftButton);
        QVERIFY(dialogs.calls.empty());
        form.choosePrinter = [] { return true; };
        QTest::mouseClick(form.Btn(0), Qt::LeftButton);
        QCOMPARE(dialogs.alerts().size(), 1);
        QVERIFY(dialogs.alerts()[0].startsWith(QStringLiteral("印刷できませんでした。\n")));
        QVERIFY(out.jobs.empty());
        // With the template it prints, the check box leaving the amounts off.
        QVERIFY(test::MakeTemplates(folder));
        form.ChkGaku()->setChecked(true);
        QTest::mouseClick(form.Btn(0), Qt::LeftButton);
        QCOMPARE(dialogs.alerts().size(), 1);
        QCOMPARE(out.jobs.size(), size_t(1));
        QCOMPARE(out.jobs[0].pages[0]->cellText(QStringLiteral("B5")), QStringLiteral("30"));
        QCOMPARE(out.jobs[0].pages[0]->cellText(QStringLiteral("G5")), QString());
    }
};

KAVRO_QTEST_MAIN(RepoSeikyuForm)
#include "RepoSeikyu_qtest.moc"
