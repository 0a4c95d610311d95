#pragma once
// "地区マスター": the areas, one at a time.
#include "master/MasterScreen.h"

namespace kavro {

class MstRte_frm : public MasterScreen {
    Q_OBJECT
public:
    explicit MstRte_frm(Database& db, QWidget* parent = nullptr);
    MstRte_frm();  // on the program's database
};

}  // namespace kavro
