#pragma once
// "価格表": the prices of one pattern by capacity, set one capacity at a
// time, saved, deleted, exported and printed.
#include "master/TankaRules.h"
#include "shell/Screen.h"

#include <QWidget>

class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kavro {

class EntryKeys;
class TextBox;

class MstTanka_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit MstTanka_frm(Database& db, QWidget* parent = nullptr);
    MstTanka_frm();  // on the program's database

    // 法人向け and a cleared screen.
    void init() override;

    TextBox* ebox(int i) const { return ebox_[i]; }
    QRadioButton* Opt(int i) const { return opt_[i]; }
    QTableWidget* List() const { return list_; }
    QPushButton* Btn(int i) const { return btn_[i]; }
    TankaRules& rules() { return rules_; }

    void ClrScreen();
    // 0 "画面クリア", 1 "削除", 2 "保存", 3 "印刷", 4 "Excel".
    void Btn_Click(int index);
    void Opt_Click(int index);
    void ExcelGrid();

private:
    void toRules();
    void fromRules();
    void showGrid();

    TankaRules rules_;
    TextBox* ebox_[3] = {};
    QRadioButton* opt_[2] = {};
    QTableWidget* list_ = nullptr;
    QPushButton* btn_[5] = {};
    EntryKeys* keys_ = nullptr;
    int shownKind_ = 0;
};

// Opens the price table screen (one for the run) and brings it to the front.
MstTanka_frm* OpenPriceTable();

}  // namespace kavro
