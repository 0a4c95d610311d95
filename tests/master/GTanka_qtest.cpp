// The gas rate screen through its real form: keys, arrows, the chart and its workbook.
#include "support/QtTestMain.h"
#include "master/GTanka_frm.h"
#include "output/Workbook.h"
#include "platform/Database.h"
#include "shell/ExcelExport.h"
#include "shell/TextBox.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kavro;

namespace {

void addBand(Database& db, int ptn, int st, int ed, int kihon, const char* tanka)
{
    db.exec(QStringLiteral("INSERT INTO GasKeisan (Ptn, St, Ed, Kihon, Tanka) VALUES (?,?,?,?,?)"),
            {ptn, st, ed, Currency::fromYen(kihon), *Currency::parse(QString::fromUtf8(tanka))});
}

QString text(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

// The column letters of a sheet column from 0.
QString colName(int c) { return c < 26 ? QString(QChar('A' + c)) : QString(QChar('A' + c / 26 - 1)) + QChar('A' + c % 26); }

}  // namespace

class GTankaTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempDatabase> t_;
    std::unique_ptr<GTanka_frm> w_;
    test::FakeDialogs dialogs_;
    DialogProvider* oldDialogs_ = nullptr;

private Q_SLOTS:
    void init()
    {
        t_ = std::make_unique<test::TempDatabase>();
        addBand(t_->db(), 1, 0, 5, 1000, "500");
        addBand(t_->db(), 1, 6, 20, 3500, "450");
        addBand(t_->db(), 4, 0, 10, 1500, "475.5");
        dialogs_.clear();
        oldDialogs_ = SetDialogProvider(&dialogs_);
        w_ = std::make_unique<GTanka_frm>(t_->db());
        w_->show();
        w_->init();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->activateWindow();
    }
    void cleanup()
    {
        w_.reset();
        SetDialogProvider(oldDialogs_);
        t_.reset();
    }

    void enterLoadsAndTheArrowsStep()
    {
        GTanka_frm& w = *w_;
        QCOMPARE(w.ebox(0)->text(), QStringLiteral("5"));
        QTRY_VERIFY(w.ebox(0)->hasFocus());
        QCOMPARE(w.ebox(0)->selectedText(), QStringLiteral("5"));
        QCOMPARE(w.ListK()->columnCount(), 6);
        QCOMPARE(w.ListK()->horizontalHeaderItem(3)->text(), QStringLiteral("基本料"));

        w.ebox(0)->setText(QStringLiteral("1"));
        QTest::keyClick(w.ebox(0), Qt::Key_Return);
        QCOMPARE(w.ListK()->rowCount(), 2);
        const QStringList first{text(w.ListK(), 0, 0), text(w.ListK(), 0, 1), text(w.ListK(), 0, 2), text(w.ListK(), 0, 3),
                                text(w.ListK(), 0, 4), text(w.ListK(), 0, 5)};
        QCOMPARE(first, (QStringList{"○", "0", "5", "1000", "500", "表示"}));
        QVERIFY(w.ebox(1)->hasFocus());  // Enter moved on

        QTest::mouseClick(w.cmdRight(), Qt::LeftButton);
        QCOMPARE(w.ebox(0)->text(), QStringLiteral("4"));
        QCOMPARE(text(w.ListK(), 0, 3), QStringLiteral("1500"));
        QCOMPARE(text(w.ListK(), 0, 4), QStringLiteral("475.5"));
        QTest::mouseClick(w.cmdRight(), Qt::LeftButton);
        QCOMPARE(w.ebox(0)->text(), QStringLiteral("5"));  // past the end: a new pattern
        QCOMPARE(w.ListK()->rowCount(), 0);
        QTest::mouseClick(w.cmdLeft(), Qt::LeftButton);
        QCOMPARE(w.ebox(0)->text(), QStringLiteral("4"));
        QTest::mouseClick(w.cmdLeft(), Qt::LeftButton);
        QCOMPARE(w.ebox(0)->text(), QStringLiteral("1"));
        QCOMPARE(w.ListK()->rowCount(), 2);

        // Enter in the last box reaches "表示"; Enter there draws the band in the boxes.
        w.ebox(4)->setFocus();
        QTest::keyClick(w.ebox(4), Qt::Key_Return);
        QVERIFY(w.Command(1)->hasFocus());

        // A refused number keeps the grid and the focus in the box.
        w.ebox(0)->setText(QStringLiteral("99999"));
        w.ebox(0)->setFocus();
        QTest::keyClick(w.ebox(0), Qt::Key_Return);
        QCOMPARE(w.ListK()->rowCount(), 2);
        QVERIFY(w.ebox(0)->hasFocus());
        QCOMPARE(dialogs_.alerts().size(), 1);
    }

    void chartOfAPatternAndItsWorkbook()
    {
        GTanka_frm& w = *w_;
        w.ebox(0)->setText(QStringLiteral("1"));
        QVERIFY(w.DispPtn());
        w.Check2()->setChecked(true);
        QCOMPARE(w.List()->horizontalHeaderItem(1)->text(), QStringLiteral(".0"));  // not before the drawing
        QTest::mouseClick(w.Command(4), Qt::LeftButton);  // 全表示
        QVERIFY(w.Check1()->isChecked());
        QCOMPARE(w.List()->rowCount(), 3);
        QCOMPARE(w.List()->horizontalHeaderItem(1)->text(), QStringLiteral("0"));
        QCOMPARE(text(w.List(), 0, 6), QStringLiteral("3,500"));   // usage 5 of 0-5
        QCOMPARE(text(w.List(), 0, 7), QStringLiteral("3,500"));   // usage 6 of 6-20
        QCOMPARE(text(w.List(), 2, 0), QStringLiteral("20"));
        QCOMPARE(text(w.List(), 2, 1), QStringLiteral("9,800"));
        QCOMPARE(text(w.List(), 2, 2), QString());

        QTest::mouseClick(w.Command(6), Qt::LeftButton);  // the chart's クリア
        QCOMPARE(w.List()->rowCount(), 0);
        QVERIFY(!w.Check1()->isChecked());
        w.Check2()->setChecked(false);
        w.Check1()->setChecked(true);
        QTest::mouseClick(w.ListK()->viewport(), Qt::LeftButton, {}, w.ListK()->visualItemRect(w.ListK()->item(0, 5)).center());
        QTest::mouseClick(w.ListK()->viewport(), Qt::LeftButton, {}, w.ListK()->visualItemRect(w.ListK()->item(1, 5)).center());
        QCOMPARE(w.List()->rowCount(), 6 + 15);  // both bands by tenths, one after the other
        QCOMPARE(text(w.List(), 7, 0), QStringLiteral("7"));
        QCOMPARE(text(w.List(), 7, 5), QStringLiteral("4,130"));  // 3500 + Int(1.4 x 450)

        // "Excel": the workbook's cells are the grid's.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.xlsx"));
        QString title, cond1;
        w.exporter = [&](const QString& t, const QString& c1, const QString& c2, QTableWidget* g) {
            title = t;
            cond1 = c1;
            QVERIFY(WriteGridWorkbook(path, t, c1, c2, GridContents(*g), QDate(2024, 5, 6)));
        };
        w.ebox(0)->setText(QStringLiteral("0001"));
        QTest::mouseClick(w.Command(5), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("ガス料金表"));
        QCOMPARE(cond1, QStringLiteral("パターン : 0001"));
        Workbook wb(path);
        QCOMPARE(wb.cellText(QStringLiteral("A4")).trimmed(), QStringLiteral("パターン : 0001"));
        // The headings of the charge columns stay the text they show: ".3" is
        // not the number 0.3.
        for (int c = 1; c <= 10; ++c) {
            QVERIFY(!wb.cellIsNumber(colName(c) + QStringLiteral("6")));
            QCOMPARE(wb.cellText(colName(c) + QStringLiteral("6")), w.List()->horizontalHeaderItem(c)->text());
        }
        for (int r = 0; r < w.List()->rowCount(); ++r)
            for (int c = 0; c < 11; ++c) {
                const QString addr = colName(c) + QString::number(r + 7);
                QString grid = text(w.List(), r, c);
                if (c > 0) {
                    grid.remove(u',');
                    QCOMPARE(wb.cellIsNumber(addr), !grid.isEmpty());
                }
                QCOMPARE(wb.cellText(addr), grid);
            }
        QCOMPARE(wb.cellText(QStringLiteral("A") + QString::number(w.List()->rowCount() + 7)), QString());

        // Nothing to export on an empty chart.
        title.clear();
        QTest::mouseClick(w.Command(6), Qt::LeftButton);
        QTest::mouseClick(w.Command(5), Qt::LeftButton);
        QVERIFY(title.isEmpty());
    }

    void chartFollowsTheWindowAndAScreenshot()
    {
        GTanka_frm& w = *w_;
        w.ebox(0)->setText(QStringLiteral("1"));
        QVERIFY(w.DispPtn());
        QTest::mouseClick(w.Command(4), Qt::LeftButton);
        const QSize chart = w.List()->size();
        const int buttonTop = w.Command(4)->y();
        const int boxLeft = w.ebox(1)->x();
        w.resize(w.width() + 40, w.height() + 30);
        QTRY_COMPARE(w.List()->size(), chart + QSize(40, 30));
        QCOMPARE(w.Command(4)->y(), buttonTop + 30);
        QCOMPARE(w.Command(6)->y(), buttonTop + 30);
        QCOMPARE(w.ebox(1)->x(), boxLeft);
        w.resize(w.width() - 40, w.height() - 30);
        QTRY_COMPARE(w.List()->size(), chart);
        w.ListK()->setCurrentCell(0, 0);
        test::MaybeScreenshot(&w, QStringLiteral("GTanka_frm"));
        w.Check2()->setChecked(true);
        QTest::mouseClick(w.Command(4), Qt::LeftButton);
        test::MaybeScreenshot(&w, QStringLiteral("GTanka_frm_whole"));
    }

    // Each column of the band grid shows the widest number its box takes
    // whole (9999 as "9999", never "9…"), and the grid needs no sideways
    // scrolling for it.
    void bandGridHoldsWhatItsBoxesTake()
    {
        GTanka_frm& w = *w_;
        addBand(t_->db(), 7, 0, 9999, 1500, "475.5");
        w.ebox(0)->setText(QStringLiteral("7"));
        QVERIFY(w.DispPtn());
        const char* const typed[][4] = {{"32767", "-9999", "99999", "-12.5"}, {"-1234", "0", "-9999", "99999"}};
        for (const auto& band : typed) {
            for (int i = 0; i < 4; ++i) w.ebox(i + 1)->setText(QString::fromUtf8(band[i]));
            QTest::mouseClick(w.Command(0), Qt::LeftButton);
        }
        QTableWidget* g = w.ListK();
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(text(g, 0, 2), QStringLiteral("9999"));
        QCOMPARE(text(g, 1, 1), QStringLiteral("32767"));
        QCOMPARE(text(g, 2, 4), QStringLiteral("99999"));
        // The text of a cell stands within its margins (as the item view lays it out).
        const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
        const QFontMetrics fm(g->font());
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 1; c <= 4; ++c) {
                const QString t = text(g, r, c);
                QVERIFY2(fm.horizontalAdvance(t) <= g->visualItemRect(g->item(r, c)).width() - 2 * margin,
                         qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(t)));
            }
        QVERIFY(!g->horizontalScrollBar()->isVisible());
        test::MaybeScreenshot(&w, QStringLiteral("GTanka_frm_band_grid_9999"));
    }

    void calculatorOpensOnce()
    {
        QTest::mouseClick(w_->Command1(), Qt::LeftButton);
        QTest::mouseClick(w_->Command1(), Qt::LeftButton);
        int calculators = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("kavro::Dentaku_frm") && top->isVisible()) ++calculators;
        QCOMPARE(calculators, 1);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("kavro::Dentaku_frm")) top->close();
    }
};

KAVRO_QTEST_MAIN(GTankaTest)
#include "GTanka_qtest.moc"
