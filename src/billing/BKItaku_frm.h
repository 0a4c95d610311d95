#pragma once
// "委託銀行": the consignor settings of a bank and of the post office kept
// in the settings rows UserOP 4 to 22 (BKItakuRules). Opened by the main
// menu's invisible second "銀行委託者設定" button.
#include "billing/BKItakuRules.h"
#include "shell/Screen.h"

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace kavro {

class EntryKeys;
class TextBox;

class BKItaku_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit BKItaku_frm(Database& db, QWidget* parent = nullptr);
    BKItaku_frm();  // on the program's database

    // Empties the boxes, loads the rows and focuses ebox(0).
    void init() override;
    void ClrScreen();
    void LoadItaku();
    // "保存": every row from its box; no message, the boxes keep their texts.
    void Btn_Click();

    TextBox* ebox(int i) const { return ebox_[i]; }
    QPushButton* Btn() const { return btn_; }
    QGroupBox* bank() const { return bank_; }
    QGroupBox* Frame1() const { return frame1_; }

private:
    BKItakuRules rules_;
    TextBox* ebox_[BKItakuRules::BoxCount] = {};
    QGroupBox* bank_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QPushButton* btn_ = nullptr;
    EntryKeys* keys_ = nullptr;
};

}  // namespace kavro
