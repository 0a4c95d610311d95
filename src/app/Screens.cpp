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
#include "master/TorZan_frm.h"
#include "reports/RepoDaichou_frm.h"
#include "reports/RepoSeikyu_frm.h"
#include "reports/SeikyuPrt_frm.h"
#include "shell/Backup.h"
#include "shell/SettingsRows.h"
#include "shell/SysFunc_frm.h"
#include "shell/dbAccess.h"
#include "shell/etc_frm.h"

#include <QDir>

namespace kavro {

void RegisterScreens(main_menu& menu)
{
    // 日次業務
    menu.setScreen(0, [] { return new Slip_frm; });    // 売上入力
    menu.setScreen(1, [] { return new SlipG_frm; });   // 検針入力
    menu.setScreen(2, [] { return new SlipN2_frm; });  // 入金入力
    // 月次業務
    menu.setScreen(16, [] { return new Seikyu_frm; });   // 請求処理
    menu.setScreen(5, [] { return new SeikyuPrt_frm; });   // 請求書印刷
    menu.setScreen(7, [] { return new RepoSeikyu_frm; });  // 請求一覧表
    menu.setScreen(8, [&menu] {                          // 消費先台帳
        auto* ledger = new RepoDaichou_frm;
        // A line opens its slip in the menu's own screen, not a second one.
        ledger->readingsScreen = [&menu] { return menu.screen<SlipG_frm>(1); };
        ledger->salesScreen = [&menu] { return menu.screen<Slip_frm>(0); };
        ledger->receiptsScreen = [&menu] { return menu.screen<SlipN2_frm>(2); };
        return ledger;
    });
    // マスター
    menu.setScreen(13, [] { return new MstDeal_frm; });  // 得意先
    menu.setScreen(17, [] { return new TorZan_frm; });   // 得意先初期残
    menu.setScreen(3, [] { return new GTanka_frm; });    // 料金表
    menu.setScreen(4, [] { return new MstHin_frm; });    // 商品
    menu.setScreen(9, [] { return new Keihoki_frm; });   // リース料金
    menu.setScreen(12, [] { return new MstRte_frm; });   // 地区
    // その他
    menu.setScreen(14, [] { return new MstBnk_frm; });   // 銀行委託者設定
    menu.setScreen(15, [] { return new MstYubin_frm; }); // 郵便委託者設定
    // The invisible second "銀行委託者設定": nothing shows it.
    menu.setScreen(10, [] { return new BKItaku_frm; });
    menu.setAction(6, [] { ChangePassword(MainDb()); });
    menu.setAction(11, [] { SetBackupPath(QDir::currentPath()); });
    menu.setScreen(18, [] { return new etc_frm; });
    menu.setHiddenEditor([] { return new SysFunc_frm; });
    // Closing the menu closes the database, copies it into the backup
    // folder and ends the program (silently when the copy failed).
    menu.setExitSequence([] { BackupOnExit(QDir::currentPath(), [] { CloseDb(); }); });
}

}  // namespace kavro
