/*
 * Sets up the area screen by giving MasterScreen its rules and a four-box layout; all behaviour
 * lies in those two.
 */
#include "master/MstRte_frm.h"

#include "master/RteRules.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

MasterLayout RteLayout()
{
    // The boxes take tabs 0 to 3 from their order, then save 4, clear 5 and delete 6. Box numbers
    // must match RteRules.
    return {QStringLiteral("地区マスター"),
            QStringLiteral("Rte"),
            {{QStringLiteral("コード"), 5, true, InputMode::ImeOff, 1000},
             {QStringLiteral("ﾌﾘｶﾞﾅ"), 30, false, InputMode::HalfKana, 3000},
             {QStringLiteral("名前"), 50, false, InputMode::Hiragana, 4500},
             {QStringLiteral("検針日"), 2, true, InputMode::ImeOff, 600}},
            4, 5, 6};
}

}  // namespace

MstRte_frm::MstRte_frm(Database& db, QWidget* parent) : MasterScreen(std::make_unique<RteRules>(db), RteLayout(), parent)
{
    setObjectName(QStringLiteral("MstRte_frm"));
}

MstRte_frm::MstRte_frm() : MstRte_frm(MainDb()) {}

}  // namespace kavro
