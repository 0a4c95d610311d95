#include "master/HelpN_frm.h"

#include "platform/Twips.h"
#include "shell/dbAccess.h"

#include <QPointer>

namespace kavro {

HelpN_frm::HelpN_frm(Database& db) : LookupForm(db)
{
    setObjectName(QStringLiteral("HelpN_frm"));
    setFixedSize(Px(4380), Px(6300));
    placeGrid(240, 180, 3900, 5460);
    setGrid(ReceiptLayout(), {});
}

HelpN_frm& HelpN_frm::Get(Database& db) { return LookupInstance<HelpN_frm>(db); }

HelpN_frm& HelpN_frm::Get() { return Get(MainDb()); }

void HelpN_frm::init(std::int32_t deal)
{
    Selected = false;
    const LookupRows rows = ReceiptList(db(), deal);
    if (!rows.empty()) setGrid(ReceiptLayout(), rows);
}

}  // namespace kavro
