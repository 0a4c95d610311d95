#pragma once
// "商品マスター": the products, one at a time.
#include "master/MasterScreen.h"

namespace kavro {

class MstHin_frm : public MasterScreen {
    Q_OBJECT
public:
    explicit MstHin_frm(Database& db, QWidget* parent = nullptr);
    MstHin_frm();  // on the program's database
};

}  // namespace kavro
