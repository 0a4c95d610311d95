#pragma once
// The settings screen "その他": closing day and meter reading day proposed
// for new entries, and the print mode.
#include "shell/Screen.h"

#include <QWidget>

class QPushButton;

namespace kavro {

class EntryKeys;
class TextBox;

class etc_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit etc_frm(QWidget* parent = nullptr);
    void init() override;

    TextBox* ebox(int i) const { return ebox_[i]; }
    QPushButton* Btn(int i) const { return btn_[i]; }

    // "保存": rows 1, 2, 3; the print mode holds at once.
    void Save();

private:
    TextBox* ebox_[3] = {};
    QPushButton* btn_[2] = {};
    EntryKeys* keys_ = nullptr;
};

}  // namespace kavro
