#pragma once
// The two-option question. Closing the window answers the second option.
#include "shell/DialogForm.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kavro {

class Confirm_frm : public DialogForm {
    Q_OBJECT
public:
    Confirm_frm();

    // Asks msg with the options opt1 and opt2; true when opt1 was chosen.
    static bool Ask(const QString& msg, const QString& opt1, const QString& opt2);

    QGroupBox* Frame1;
    std::array<QRadioButton*, 2> OptBtn;
    std::array<QPushButton*, 1> Btn;
    QLabel* Image1;
};

}  // namespace kavro
