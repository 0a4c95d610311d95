#pragma once
// The settings-row editor "System Function": any row of zSysFunc by its code.
#include "shell/Screen.h"

#include <QWidget>

class QPushButton;

namespace kavro {

class EntryKeys;
class TextBox;

class SysFunc_frm : public QWidget, public Screen {
    Q_OBJECT
public:
    explicit SysFunc_frm(QWidget* parent = nullptr);
    void init() override;

    TextBox* ebox(int i) const { return ebox_[i]; }
    QPushButton* Btn(int i) const { return btn_; }

    void LoadRow();
    void SaveRow();

private:
    void updateMask();

    TextBox* ebox_[2] = {};
    QPushButton* btn_ = nullptr;
    EntryKeys* keys_ = nullptr;
};

}  // namespace kavro
