/*
 * Describes the bank consignor screen as a list of boxes plus a layout and hands both, with
 * MstBnkRules, to MasterScreen, which does the work. ConsignorBoxes supplies the part that the
 * post-office screen uses too.
 */
#include "billing/MstBnk_frm.h"

#include "billing/MstBnkRules.h"
#include "shell/dbAccess.h"

namespace kavro {

// The position in this list is the box index the rules use, so the order must stay that of
// MstBnkRules::Box, 0 to 6. The two names sit beside boxes 0 and 1, yet their tabs 2 and 3 come
// after both numbers.
std::vector<MasterBox> ConsignorBoxes(const QString& codeCaption, const QString& nameCaption)
{
    return {{codeCaption, 4, true, InputMode::ImeOff, 700},
            {QStringLiteral("支店"), 3, true, InputMode::ImeOff, 600},
            {.label = nameCaption, .maxBytes = 15, .alignRight = false, .mode = InputMode::HalfKana, .widthTwips = 2400,
             .tab = 2, .besideBox = 0},
            {.label = QStringLiteral("支店名"), .maxBytes = 15, .alignRight = false, .mode = InputMode::HalfKana,
             .widthTwips = 2400, .tab = 3, .besideBox = 1},
            {QStringLiteral("委託者コード"), 10, false, InputMode::ImeOff, 1600, 4},
            {QStringLiteral("委託者名"), 40, false, InputMode::HalfKana, 5400, 5},
            {QStringLiteral("ファイル名"), 40, false, InputMode::ImeOff, 5400, 6}};
}

namespace {

MasterLayout BnkLayout()
{
    // Seven shared boxes come first, so the two added here become 7 (Syurui) and 8 (KozaNo), which
    // makes the 9 given to the layout.
    std::vector<MasterBox> boxes = ConsignorBoxes(QStringLiteral("銀行コード"), QStringLiteral("銀行名"));
    boxes.push_back({.label = QStringLiteral("種別"), .maxBytes = 1, .alignRight = false, .mode = InputMode::ImeOff,
                     .widthTwips = 400, .tab = 7, .hint = QStringLiteral("普通=1  当座=2 ")});
    boxes.push_back({QStringLiteral("口座番号"), 7, false, InputMode::ImeOff, 1200, 8});
    MasterLayout l{QStringLiteral("委託銀行マスター"), QString(), boxes, 9, 20, 21, 22, 23};
    l.lookupImage = false;
    l.boxLeft = 1560;
    l.secondLabel = 3960;
    l.secondBox = 4680;
    return l;
}

}  // namespace

MstBnk_frm::MstBnk_frm(Database& db, QWidget* parent)
    : MasterScreen(std::make_unique<MstBnkRules>(db), BnkLayout(), parent)
{
    setObjectName(QStringLiteral("MstBnk_frm"));
}

MstBnk_frm::MstBnk_frm() : MstBnk_frm(MainDb()) {}

}  // namespace kavro
