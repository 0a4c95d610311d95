#pragma once
// "委託銀行マスター": the consignor bank rows, one at a time by bank code.
#include "master/MasterScreen.h"

namespace kavro {

class MstBnk_frm : public MasterScreen {
    Q_OBJECT
public:
    explicit MstBnk_frm(Database& db, QWidget* parent = nullptr);
    MstBnk_frm();  // on the program's database
};

}  // namespace kavro
