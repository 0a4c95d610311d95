// Every command button of every screen shows where the focus is: after
// Enter moves the focus onto "保存", the user must see that the next Enter
// saves.
#include "support/QtTestMain.h"
#include "app/Application.h"
#include "app/Startup.h"
#include "app/main_menu.h"
#include "billing/BKItaku_frm.h"
#include "billing/MstBnk_frm.h"
#include "billing/MstYubin_frm.h"
#include "billing/Seikyu_frm.h"
#include "entry/SlipG_frm.h"
#include "entry/SlipN2_frm.h"
#include "entry/Slip_frm.h"
#include "master/GTanka_frm.h"
#include "master/Keihoki_frm.h"
#include "master/MstDeal_frm.h"
#include "master/MstHin_frm.h"
#include "master/MstRte_frm.h"
#include "master/MstTanka_frm.h"
#include "master/TorZan_frm.h"
#include "master/ms_frm.h"
#include "reports/RepoDaichou_frm.h"
#include "reports/RepoSeikyu_frm.h"
#include "reports/SeikyuPrt_frm.h"
#include "shell/Alert_frm.h"
#include "shell/Confirm_frm.h"
#include "shell/SysFunc_frm.h"
#include "shell/dbAccess.h"
#include "shell/etc_frm.h"
#include "support/FormTest.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPushButton>
#include <functional>
#include <memory>

using namespace kavro;

class FocusMarks : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempDatabase> tmp_;

private Q_SLOTS:
    void initTestCase()
    {
        SetUpApplication(*qApp);
        tmp_ = std::make_unique<test::TempDatabase>();
        MainDb().open(tmp_->path(), test::TestKey());
    }
    void cleanupTestCase()
    {
        CloseDb();
        tmp_.reset();
    }

    void everyFocusedButtonIsMarked()
    {
        const std::pair<const char*, std::function<QWidget*()>> screens[] = {
            {"main_menu", [] { auto* m = new main_menu; RegisterScreens(*m); return m; }},
            {"MstDeal_frm", [] { return new MstDeal_frm; }},
            {"TorZan_frm", [] { return new TorZan_frm; }},
            {"GTanka_frm", [] { return new GTanka_frm; }},
            {"MstHin_frm", [] { return new MstHin_frm; }},
            {"Keihoki_frm", [] { return new Keihoki_frm; }},
            {"MstRte_frm", [] { return new MstRte_frm; }},
            {"MstTanka_frm", [] { return new MstTanka_frm; }},
            {"ms_frm", [] { auto* f = new ms_frm; f->init(QStringLiteral("Dbn")); return f; }},
            {"etc_frm", [] { return new etc_frm; }},
            {"SysFunc_frm", [] { return new SysFunc_frm; }},
            {"Slip_frm", [] { return new Slip_frm; }},
            {"SlipG_frm", [] { return new SlipG_frm; }},
            {"SlipN2_frm", [] { return new SlipN2_frm; }},
            {"Seikyu_frm", [] { return new Seikyu_frm; }},
            {"MstBnk_frm", [] { return new MstBnk_frm; }},
            {"MstYubin_frm", [] { return new MstYubin_frm; }},
            {"BKItaku_frm", [] { return new BKItaku_frm; }},
            {"SeikyuPrt_frm", [] { return new SeikyuPrt_frm; }},
            {"RepoSeikyu_frm", [] { return new RepoSeikyu_frm; }},
            {"RepoDaichou_frm", [] { return new RepoDaichou_frm; }},
            {"Alert_frm", [] { return new Alert_frm; }},
            {"Confirm_frm", [] { return new Confirm_frm; }},
        };
        for (const auto& [name, make] : screens) {
            std::unique_ptr<QWidget> w(make());
            test::ShowActive(*w);
            int checked = 0;
            for (QPushButton* b : w->findChildren<QPushButton*>()) {
                if (!b->isVisible() || !b->isEnabled()) continue;
                // Away from the button, then onto it the way Enter moves it.
                w->setFocus(Qt::OtherFocusReason);
                const QImage plain = b->grab().toImage();
                b->setFocus(Qt::OtherFocusReason);
                QVERIFY2(b->hasFocus(), name);
                const QImage focused = b->grab().toImage();
                QVERIFY2(plain != focused, qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(name), b->text())));
                ++checked;
            }
            QVERIFY2(checked > 0, name);
            if (QByteArray(name) == "MstRte_frm") {
                w->findChild<QPushButton*>(QStringLiteral("Btn_2"))->setFocus();
                test::MaybeScreenshot(w.get(), QStringLiteral("focus_mark_MstRte_frm"));
            } else {
                // The last button of the screen keeps the focus.
                test::MaybeScreenshot(w.get(), QStringLiteral("focus_mark_") + QString::fromUtf8(name));
            }
        }
    }
};

KAVRO_QTEST_MAIN(FocusMarks)
#include "FocusMarks_qtest.moc"
