#pragma once
// "リース料": the gas-alarm and ACU lease fees.
#include "master/LeaseFees.h"
#include "shell/Screen.h"

#include <QWidget>

class QPushButton;

namespace kavro {

class EntryKeys;
class TextBox;

class Keihoki_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit Keihoki_frm(Database& db, QWidget* parent = nullptr);
    Keihoki_frm();  // on the program's database

    void init() override;
    void LoadFee();
    void ClrFee();
    void Btn_Click();

    TextBox* ebox(int i) const { return ebox_[i]; }
    QPushButton* Btn() const { return btn_; }

private:
    Database& db_;
    TextBox* ebox_[2] = {};
    QPushButton* btn_ = nullptr;
    EntryKeys* keys_ = nullptr;
};

}  // namespace kavro
