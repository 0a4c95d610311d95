#include "app/Startup.h"
#include "app/main_menu.h"
#include "shell/dbAccess.h"

namespace kavro {

void RegisterScreens(main_menu& menu)
{
    // Without a special exit sequence the database is at least closed.
    menu.setExitSequence([] { CloseDb(); });
}

}  // namespace kavro
