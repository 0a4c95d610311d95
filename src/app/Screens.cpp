#include "app/Startup.h"
#include "app/main_menu.h"
#include "master/Keihoki_frm.h"
#include "master/MstHin_frm.h"
#include "master/MstRte_frm.h"
#include "shell/dbAccess.h"

namespace kavro {

void RegisterScreens(main_menu& menu)
{
    menu.setScreen(12, [] { return new MstRte_frm; });   // 地区
    menu.setScreen(4, [] { return new MstHin_frm; });    // 商品
    menu.setScreen(9, [] { return new Keihoki_frm; });   // リース料金
    // Without a special exit sequence the database is at least closed.
    menu.setExitSequence([] { CloseDb(); });
}

}  // namespace kavro
