#pragma once
// "売上伝票": the sales slips, six lines each. The rules are SlipRules; the
// form binds its box array `ebox` to them.
#include "entry/SlipRules.h"
#include "shell/Screen.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kavro {

class EntryKeys;
class LookupImage;
class TextBox;
enum class AfterEnter;

class Slip_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit Slip_frm(Database& db, QWidget* parent = nullptr);
    Slip_frm();  // on the program's database

    void init() override;
    // Opens the slip with that number (nothing for a number of 0 or less).
    void fromexe(std::int32_t dno);

    TextBox* ebox(int i) const { return ebox_[i]; }
    // 0 画面クリア, 1 削除, 2 保存.
    QPushButton* Btn(int i) const { return btn_[i]; }
    QPushButton* cmdLeft() const { return cmdLeft_; }
    QPushButton* cmdRight() const { return cmdRight_; }
    LookupImage* F6(int i) const { return f6_[i]; }
    QLabel* sNamae() const { return sNamae_; }
    SlipRules& rules() { return rules_; }

    void ClrSlip();
    void ShowSlip();
    void SaveSlip();
    void DelSlip();
    void cmdLeft_Click();
    void cmdRight_Click();
    void Btn_Click(int index);
    void F6_Click(int index);

private:
    void toRules();
    void fromRules();
    // Runs a rule between the screen's state and the boxes.
    template <class F>
    void run(F f)
    {
        toRules();
        f();
        fromRules();
    }
    AfterEnter ebox_KeyDown(int index);

    Database& db_;
    SlipRules rules_;
    std::array<TextBox*, SlipRules::BoxCount> ebox_{};
    std::array<LookupImage*, 8> f6_{};
    std::array<QPushButton*, 3> btn_{};
    QPushButton* cmdLeft_ = nullptr;
    QPushButton* cmdRight_ = nullptr;
    QLabel* sNamae_ = nullptr;
    EntryKeys* keys_ = nullptr;
};

}  // namespace kavro
