/*
 * Checks on real widgets that ResizeForm stretches a form's children with the window, and that the
 * combo box helpers keep list, selection and code in step. The first two tests give ResizeForm the
 * size from before the change, from which it works out the scale; the combo test reads its list
 * from a temporary database.
 */
#include "support/QtTestMain.h"
#include "platform/Twips.h"
#include "shell/Relayout.h"
#include "shell/comboSetting.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kavro;

class RelayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void widerWindowScalesWidthsOnly()
    {
        QWidget form;
        form.resize(Px(9000), Px(6000));
        auto* btn = new QPushButton(QStringLiteral("保存"), &form);
        btn->setGeometry(TwipsRect(3000, 1500, 1950, 540));
        QFont f = btn->font();
        f.setPointSizeF(14.25);
        btn->setFont(f);
        auto* line = new QWidget(&form);
        line->setGeometry(TwipsRect(0, 5040, 9000, 15));
        MarkAsLine(line);
        auto* parked = new QLabel(&form);
        parked->setGeometry(Px(-74000), 0, 10, 10);

        // The outer size has to be taken before the resize, since it is the base of the ratio. The
        // width grows by 11/10 and the height stays, so x goes from 3000 to 3300 and the width
        // from 1950 to 2145, while y, height and font size keep their values.
        const Currency w = OuterWidthTwips(&form), h = OuterHeightTwips(&form);
        form.resize(form.width() * 11 / 10, form.height());
        ResizeForm(&form, w, h);

        QCOMPARE(btn->x(), Px(3300));
        QCOMPARE(btn->width(), Px(2145));
        QCOMPARE(btn->y(), Px(1500));
        QCOMPARE(btn->height(), Px(540));
        QCOMPARE(btn->font().pointSizeF(), 14.25);
        QCOMPARE(line->height(), 1);
        QCOMPARE(line->width(), Px(9900));
        // Within the pixel that the screen can show.
        QVERIFY(qAbs(parked->x() - Px(-73900)) <= 1);
    }

    void minimisedWindowChangesNothing()
    {
        QWidget form;
        form.resize(600, 400);
        auto* btn = new QPushButton(&form);
        btn->setGeometry(10, 10, 100, 30);
        form.showMinimized();
        // The old size given is half of the form's, so a resize that ignored the minimised state
        // would move the button.
        ResizeForm(&form, Currency::fromYen(300 * TwipsPerPixel), Currency::fromYen(200 * TwipsPerPixel));
        QCOMPARE(btn->geometry(), QRect(10, 10, 100, 30));
    }

    void comboStartsWithNothingSelected()
    {
        test::TempDatabase t;
        t.db().execScript(QStringLiteral(
            "INSERT INTO NyukinKubun VALUES (1, '現金'), (2, '口座振替'), (3, NULL);"));
        QComboBox box;
        FillCombo(t.db(), QStringLiteral("SELECT Code,Namae FROM NyukinKubun ORDER BY Code"), &box, true);
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(GetItemData(&box), 0);
        QCOMPARE(box.itemText(2), QString());
        SetItemData(&box, 2);
        QCOMPARE(box.currentText(), QStringLiteral("口座振替"));
        QCOMPARE(GetItemData(&box), 2);
        // A code that is not in the list clears the selection instead of keeping the old one, and
        // no selection reads as code 0.
        SetItemData(&box, 9);
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(GetItemData(&box), 0);
        // The box still holds three items here, so a count of 0 shows that filling removes the old
        // ones first.
        FillCombo(t.db(), QStringLiteral("SELECT Code,Namae FROM NyukinKubun WHERE Code>9"), &box, false);
        QCOMPARE(box.count(), 0);
        QCOMPARE(BlankToSpace(QString()), QStringLiteral(" "));
        QCOMPARE(BlankToSpace(QStringLiteral(" ")), QStringLiteral(" "));
    }
};

KAVRO_QTEST_MAIN(RelayoutTest)
#include "Relayout_qtest.moc"
