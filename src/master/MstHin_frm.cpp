/*
 * Sets up the product screen by giving MasterScreen its rules and a four-box layout; all behaviour
 * lies in those two.
 */
#include "master/MstHin_frm.h"

#include "master/HinRules.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

MasterLayout HinLayout()
{
    // Boxes without a tab position take their place, 0 to 3; save follows at 4, delete at 9, clear
    // at 10.
    return {QStringLiteral("商品マスター"),
            QStringLiteral("Hin"),
            {{QStringLiteral("コード"), 5, true, InputMode::ImeOff, 1000},
             {QStringLiteral("ﾌﾘｶﾞﾅ"), 30, false, InputMode::HalfKana, 3000},
             {QStringLiteral("名前"), 50, false, InputMode::Hiragana, 4500},
             {QStringLiteral("単価"), 50, true, InputMode::ImeOff, 1800}},
            4, 10, 9};
}

}  // namespace

MstHin_frm::MstHin_frm(Database& db, QWidget* parent) : MasterScreen(std::make_unique<HinRules>(db), HinLayout(), parent)
{
    setObjectName(QStringLiteral("MstHin_frm"));
}

MstHin_frm::MstHin_frm() : MstHin_frm(MainDb()) {}

}  // namespace kavro
