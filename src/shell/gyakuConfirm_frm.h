#pragma once
// The two-option question with the opposite answer on closing: closing the
// window answers the first option. The focus starts on OK.
#include "shell/DialogForm.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kavro {

class gyakuConfirm_frm : public DialogForm {
    Q_OBJECT
public:
    gyakuConfirm_frm();

    // Asks msg with the options opt1 and opt2; true when opt1 was chosen
    // or the window was closed.
    static bool Ask(const QString& msg, const QString& opt1, const QString& opt2);

    // The question as the frame's caption. Lines after the first (what the
    // answer would also do) are shown in full inside the frame, above the
    // options, and the window grows to hold them. Once per form.
    void setQuestion(const QString& msg);

    std::array<QPushButton*, 1> Btn;
    QGroupBox* Frame1;
    std::array<QRadioButton*, 2> OptBtn;
    QLabel* Image1;
    QLabel* Detail = nullptr;  // only for a question of several lines
};

}  // namespace kavro
