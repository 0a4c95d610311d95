#include "billing/MstYubin_frm.h"

#include "billing/MstYubinRules.h"
#include "shell/Focus.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

MasterLayout YubinLayout()
{
    using B = MasterBox;
    MasterLayout l{QStringLiteral("委託郵便局マスター"),
                   QString(),
                   {{QStringLiteral("郵便局コード"), 4, true, InputMode::ImeOff, 700},
                    {QStringLiteral("支店"), 3, true, InputMode::ImeOff, 600},
                    B{.label = QStringLiteral("郵便局"), .maxBytes = 15, .alignRight = false, .mode = InputMode::HalfKana,
                      .widthTwips = 2400, .tab = 2, .besideBox = 0},
                    B{.label = QStringLiteral("支店名"), .maxBytes = 15, .alignRight = false, .mode = InputMode::HalfKana,
                      .widthTwips = 2400, .tab = 3, .besideBox = 1},
                    {QStringLiteral("委託者コード"), 10, false, InputMode::ImeOff, 1600, 4},
                    {QStringLiteral("委託者名"), 40, false, InputMode::HalfKana, 5400, 5},
                    {QStringLiteral("ファイル名"), 40, false, InputMode::ImeOff, 5400, 6},
                    {QStringLiteral("口座番号"), 12, false, InputMode::ImeOff, 1900, 7},
                    B{.label = QStringLiteral("再振替日"), .maxBytes = 2, .alignRight = true, .mode = InputMode::ImeOff,
                      .widthTwips = 450, .tab = 8, .hint = QStringLiteral("日　　(　再振替の契約をしている場合  )")},
                    B{.label = QStringLiteral("契約種別"), .maxBytes = 20, .alignRight = false, .mode = InputMode::Hiragana,
                      .widthTwips = 3000, .tab = 9, .ruleAbove = true},
                    {QStringLiteral("受入事務センター"), 20, false, InputMode::Hiragana, 3000, 10}},
                   11, 13, 12};
    l.stepButtons = false;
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

void MstYubin_frm::init()
{
    ClrScreen();
    DispRec();
    SelectText(ebox(MstYubinRules::Stn));
}

}  // namespace kavro
