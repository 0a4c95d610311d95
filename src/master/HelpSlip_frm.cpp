#include "master/HelpSlip_frm.h"

#include "platform/Twips.h"
#include "shell/dbAccess.h"

#include <QPointer>

namespace kavro {

HelpSlip_frm::HelpSlip_frm(Database& db) : LookupForm(db)
{
    setObjectName(QStringLiteral("HelpSlip_frm"));
    setFixedSize(Px(9360), Px(6300));
    placeGrid(240, 180, 8880, 5460);
    setGrid(SlipLayout(), {});
}

HelpSlip_frm& HelpSlip_frm::Get(Database& db) { return LookupInstance<HelpSlip_frm>(db); }

HelpSlip_frm& HelpSlip_frm::Get() { return Get(MainDb()); }

void HelpSlip_frm::init()
{
    Selected = false;
    const LookupRows rows = SlipList(db());
    if (!rows.empty()) setGrid(SlipLayout(), rows);
}

}  // namespace kavro
