#pragma once
// "入金入力": the receipt slips, five lines each, with the customer's
// receivables on the right half. The rules are SlipN2Rules; the form binds
// its boxes, kind lists and grid to them.
#include "entry/SlipN2Rules.h"
#include "shell/Screen.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kavro {

class EntryKeys;
class LookupImage;
class TextBox;
enum class AfterEnter;

class SlipN2_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit SlipN2_frm(Database& db, QWidget* parent = nullptr);
    SlipN2_frm();  // on the program's database

    void init() override;
    // Opens the receipt with that number (nothing for a number of 0 or less).
    void fromexe(std::int32_t dno);

    // 0 number, 1 customer, 2 date, 7 start year, 8 start month.
    TextBox* ebox(int i) const { return ebox_[i]; }
    QComboBox* dKubun(int i) const { return dKubun_[i]; }
    TextBox* eGaku(int i) const { return eGaku_[i]; }
    TextBox* eNaiyo(int i) const { return eNaiyo_[i]; }
    // 0 画面クリア, 1 削除, 2 入金保存, 4 表示.
    QPushButton* Btn(int i) const { return btn_[i]; }
    QPushButton* cmdLeft() const { return cmdLeft_; }
    QPushButton* cmdRight() const { return cmdRight_; }
    LookupImage* F6(int i) const { return f6_[i]; }
    QLabel* sNamae() const { return sNamae_; }
    QLabel* sTotal() const { return sTotal_; }
    QTableWidget* List() const { return list_; }
    SlipN2Rules& rules() { return rules_; }

    void ClrSlip();
    void ShowSlip();
    void SaveSlip();
    void DelSlip();
    void ShowUrikake();
    void cmdLeft_Click();
    void cmdRight_Click();
    void Btn_Click(int index);
    void F6_Click(int index);
    void List_Click() {}  // a click on the grid does nothing

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetListHeader();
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
    bool dKubun_KeyDown(int line, int key);

    Database& db_;
    SlipN2Rules rules_;
    std::array<TextBox*, 9> ebox_{};
    std::array<QComboBox*, SlipN2Rules::Lines> dKubun_{};
    std::array<TextBox*, SlipN2Rules::Lines> eGaku_{};
    std::array<TextBox*, SlipN2Rules::Lines> eNaiyo_{};
    std::array<QPushButton*, 5> btn_{};
    std::array<LookupImage*, 2> f6_{};
    QPushButton* cmdLeft_ = nullptr;
    QPushButton* cmdRight_ = nullptr;
    QLabel* sNamae_ = nullptr;
    QLabel* sTotal_ = nullptr;
    QTableWidget* list_ = nullptr;
    EntryKeys* keys_ = nullptr;
};

}  // namespace kavro
