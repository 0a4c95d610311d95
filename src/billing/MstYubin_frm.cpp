/*
 * Builds the screen of the post office's single consignor row from the shared consignor boxes and
 * four more. The code box is disabled and the step buttons are off, so init has to bring the row
 * up itself.
 */
#include "billing/MstYubin_frm.h"

#include "billing/MstBnk_frm.h"
#include "billing/MstYubinRules.h"
#include "shell/Focus.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

// The boxes added after the shared 0 to 6 must follow MstYubinRules::Box: 7 is the account number
// here, where the bank screen has the kind, and 8 to 10 exist on this screen only. Together they
// make the 11 given to the layout.
MasterLayout YubinLayout()
{
    using B = MasterBox;
    std::vector<MasterBox> boxes = ConsignorBoxes(QStringLiteral("郵便局コード"), QStringLiteral("郵便局"));
    boxes.push_back({QStringLiteral("口座番号"), 12, false, InputMode::ImeOff, 1900, 7});
    boxes.push_back(B{.label = QStringLiteral("再振替日"), .maxBytes = 2, .alignRight = true, .mode = InputMode::ImeOff,
                      .widthTwips = 450, .tab = 8, .hint = QStringLiteral("日　　(　再振替の契約をしている場合  )")});
    boxes.push_back(B{.label = QStringLiteral("契約種別"), .maxBytes = 20, .alignRight = false, .mode = InputMode::Hiragana,
                      .widthTwips = 3000, .tab = 9, .ruleAbove = true});
    boxes.push_back({QStringLiteral("受入事務センター"), 20, false, InputMode::Hiragana, 3000, 10});
    MasterLayout l{QStringLiteral("委託郵便局マスター"), QString(), boxes, 11, 13, 12};
    l.stepButtons = false;
    l.tabLeft = 14;  // the hidden arrows keep out of the buttons' positions
    l.tabRight = 15;
    l.lookupImage = false;
    l.boxLeft = 2100;
    l.secondLabel = 3600;
    l.secondBox = 4500;
    return l;
}

}  // namespace

MstYubin_frm::MstYubin_frm(Database& db, QWidget* parent)
    : MasterScreen(std::make_unique<MstYubinRules>(db), YubinLayout(), parent)
{
    setObjectName(QStringLiteral("MstYubin_frm"));
    // The billing screen reads the row 9900 only: the code is not typed.
    ebox(MstYubinRules::Code)->setEnabled(false);
}

MstYubin_frm::MstYubin_frm() : MstYubin_frm(MainDb()) {}

// Clearing comes first because it writes the presets; run after DispRec it would wipe the row just
// shown. The focus goes to the branch, the first box that can be typed in.
void MstYubin_frm::init()
{
    ClrScreen();
    DispRec();
    SelectText(ebox(MstYubinRules::Stn));
}

}  // namespace kavro
