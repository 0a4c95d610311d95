#include "support/QtTestMain.h"
#include "output/FM.h"
#include "output/PB.h"
#include "output/ScreenFit.h"
#include "shell/SharedState.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using namespace kavro;

class PbPreviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void previewShowsThePageUntilClosed()
    {
        QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAexMincho"));
        QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAexGothic"));
        PreviewMode = true;
        PBInit();
        for (const char* l : {"<AREA>9000,6000", "<FONT>ＭＳ 明朝", "<SIZE>14", "<FREE>600,600,請求書",
                              "<FONT>ＭＳ ゴシック", "<SIZE>10", "<FREE>600,1500,山田太郎 様",
                              "<FREE>5000,1500,12,345円", "<DRAWLINE>600,1900,8400,1900", "<CENTER>",
                              "<FREE>0,2400,期間 4/1～4/30", "<LEFT>", "<LOCATE>600,3000", "<PAGE>"})
            PBAdd(QString::fromUtf8(l));

        QString title;
        QSize size;
        bool modal = false, inked = false;
        QTimer::singleShot(200, [&] {
            auto* fm = qobject_cast<FM*>(QApplication::activeModalWidget());
            if (!fm) return;
            title = fm->windowTitle();
            size = fm->frameGeometry().size();
            modal = fm->isModal();
            const QImage img = fm->grab().toImage();
            // The title at (600, 600) twips = (40, 40) px.
            for (int y = 40; y < 60 && !inked; ++y)
                for (int x = 40; x < 100 && !inked; ++x) inked = qGray(img.pixel(x, y)) < 128;
            const QString dir = qEnvironmentVariable("KAVRO_SHOT_DIR");
            if (!dir.isEmpty()) img.save(dir + QStringLiteral("/FM.png"));
            fm->close();
        });
        PBRun();  // returns once the form is closed
        PreviewMode = false;
        QCOMPARE(title, QStringLiteral("printTest"));
        QVERIFY(modal);
        QCOMPARE(size, QSize(600, 400));
        QVERIFY(inked);
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return qobject_cast<FM*>(w) != nullptr; }));
    }

    void anA4PageTallerThanTheScreenScrolls()
    {
        PreviewMode = true;
        PBInit();
        // No area: the page is A4; a mark at its foot, 16200 twips down.
        PBAdd(QStringLiteral("<SIZE>20"));
        PBAdd(QStringLiteral("<FREE>600,16200,■"));
        QSize size, room;
        bool footShown = false;
        QTimer::singleShot(0, [&] {
            auto* fm = qobject_cast<FM*>(QApplication::activeModalWidget());
            if (!fm) return;
            size = fm->size();
            room = RoomOnScreen(*fm);
            if (auto* scroll = fm->findChild<QScrollArea*>()) {
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                const QImage img = scroll->viewport()->grab().toImage();
                // The mark sits 40 px from the page's left and 1080 px down,
                // which is the viewport's foot once scrolled to the end.
                for (int y = img.height() - 60; y < img.height() && !footShown; ++y)
                    for (int x = 40; x < 70 && !footShown; ++x) footShown = qGray(img.pixel(x, y)) < 128;
            }
            fm->close();
        });
        PBRun();
        PreviewMode = false;
        QVERIFY(room.height() < 16838 / 15);  // the screen is shorter than the page
        QVERIFY(size.width() <= room.width() && size.height() <= room.height());
        QCOMPARE(size.height(), room.height());
        QVERIFY(footShown);
    }
};

KAVRO_QTEST_MAIN(PbPreviewTest)
#include "PbPreview_qtest.moc"
