// Every command button of every screen shows where the focus is: after
// Enter moves the focus onto "保存", the user must see that the next Enter
// saves. The drop-down lists, option buttons and check boxes show the same
// mark, however the focus reached them.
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
#include "shell/TextBox.h"
#include "shell/dbAccess.h"
#include "shell/etc_frm.h"
#include "support/FormTest.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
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
    // The receipt kind lists, the options of the question "選択" and a check
    // box, each given the focus in code as Enter gives it: the mark's colour
    // is on the control with the focus and on no other.
    void listsOptionsAndCheckBoxesAreMarked()
    {
        const auto marked = [](QWidget* w) {
            const QRgb mark = w->palette().color(QPalette::Highlight).darker(130).rgb();
            const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == mark;
            // A frame round the control, not a stray pixel of its drawing.
            return n > 2 * (img.width() + img.height()) / 3;
        };
        const auto expectMarkOnlyOn = [&](QWidget* focused, const std::vector<QWidget*>& all, const char* what) {
            focused->setFocus(Qt::OtherFocusReason);
            QVERIFY2(focused->hasFocus(), what);
            for (QWidget* w : all)
                QVERIFY2(marked(w) == (w == focused), qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(what), w->objectName())));
        };

        tmp_->db().exec(QStringLiteral("INSERT OR REPLACE INTO NyukinKubun (Code, Namae) VALUES (0, 'その他'), (1, '現金'), (2, '口座振替')"));
        SlipN2_frm receipts;
        test::ShowActive(receipts);
        receipts.init();
        std::vector<QWidget*> kinds;
        for (int i = 0; i < 5; ++i) kinds.push_back(receipts.dKubun(i));
        for (QWidget* k : kinds) expectMarkOnlyOn(k, kinds, "dKubun");
        receipts.dKubun(1)->setCurrentIndex(1);
        expectMarkOnlyOn(receipts.dKubun(1), kinds, "dKubun with a kind");
        test::MaybeScreenshot(&receipts, QStringLiteral("focus_mark_SlipN2_frm_dKubun"));
        receipts.close();

        Confirm_frm question;
        question.Frame1->setTitle(QStringLiteral("この商品を削除します。"));
        question.OptBtn[0]->setText(QStringLiteral("はい"));
        question.OptBtn[1]->setText(QStringLiteral("いいえ"));
        test::ShowActive(question);
        // The focus starts on the selected option.
        QCOMPARE(QApplication::focusWidget(), question.OptBtn[0]);
        const std::vector<QWidget*> options{question.OptBtn[0], question.OptBtn[1], question.Btn[0]};
        QVERIFY(marked(question.OptBtn[0]) && !marked(question.OptBtn[1]));
        test::MaybeScreenshot(&question, QStringLiteral("focus_mark_Confirm_frm_option"));
        expectMarkOnlyOn(question.OptBtn[1], options, "OptBtn");
        expectMarkOnlyOn(question.Btn[0], options, "OK");
        question.close();

        RepoSeikyu_frm list;
        test::ShowActive(list);
        expectMarkOnlyOn(list.ChkGaku(), {list.ChkGaku()}, "ChkGaku");
        test::MaybeScreenshot(&list, QStringLiteral("focus_mark_RepoSeikyu_frm_ChkGaku"));
        list.ebox(0)->setFocus(Qt::OtherFocusReason);
        QVERIFY(!marked(list.ChkGaku()));
    }
};

KAVRO_QTEST_MAIN(FocusMarks)
#include "FocusMarks_qtest.moc"
