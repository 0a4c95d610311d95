#pragma once
// "取引先": the customers, one at a time, on the master-screen pattern; its
// lower part selects and prints the customer list.
#include "master/DealRules.h"
#include "master/MasterScreen.h"

class QCheckBox;
class QLineEdit;

namespace kavro {

class MstDeal_frm : public MasterScreen {
    Q_OBJECT
public:
    explicit MstDeal_frm(Database& db, QWidget* parent = nullptr);
    MstDeal_frm();  // on the program's database

    // Reads the default closing day anew and clears the screen.
    void init() override;

    DealRules& deal() const { return static_cast<DealRules&>(rules()); }
    QCheckBox* ChkACU() const { return chk_[0]; }
    QCheckBox* ChkKeihou() const { return chk_[1]; }
    QCheckBox* ChkNoSeikyu() const { return chk_[2]; }
    QLabel* sRte() const { return sRte_; }
    QLabel* sNamaeS() const { return sNamae_[0]; }
    QLabel* sNamaeE() const { return sNamae_[1]; }
    QLineEdit* eSearchBnk() const { return eSearchBnk_; }
    QPushButton* BtnPrint() const { return btnPrint_; }  // Btn(3) "印刷"
    QPushButton* BtnDiscGaku() const { return btnDiscGaku_; }
    LookupImage* F6Image(int i) const { return f6_[i]; }

    // 0: customer, 1 and 2: the list's range, 3: area, 4: the list's bank.
    void F6_Click(int index) override;
    // "印刷": the printer dialog, then the list.
    void PrintList();

protected:
    void toRules() override;
    void fromRules() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeControls();

    QCheckBox* chk_[3] = {};
    QLabel* sRte_ = nullptr;
    QLabel* sNamae_[2] = {};
    QLineEdit* eSearchBnk_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QPushButton* btnDiscGaku_ = nullptr;
    LookupImage* f6_[5] = {};
};

}  // namespace kavro
