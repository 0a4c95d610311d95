#pragma once
// "委託銀行マスター": the consignor bank rows, one at a time by bank code.
#include "master/MasterScreen.h"

namespace kavro {

// The boxes 0 to 6 both consignor screens share (code, branch, the two
// names, consignor code and name, file name), with the captions of the
// code and name boxes.
std::vector<MasterBox> ConsignorBoxes(const QString& codeCaption, const QString& nameCaption);

class MstBnk_frm : public MasterScreen {
    Q_OBJECT
public:
    explicit MstBnk_frm(Database& db, QWidget* parent = nullptr);
    MstBnk_frm();  // on the program's database
};

}  // namespace kavro
