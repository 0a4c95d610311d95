#pragma once
// "委託郵便局マスター": the post office's consignor row (Bnk 9900).
#include "master/MasterScreen.h"

namespace kavro {

class MstYubin_frm : public MasterScreen {
    Q_OBJECT
public:
    explicit MstYubin_frm(Database& db, QWidget* parent = nullptr);
    MstYubin_frm();  // on the program's database

    // Clears the screen with its presets and shows the row 9900 at once.
    void init() override;
};

}  // namespace kavro
