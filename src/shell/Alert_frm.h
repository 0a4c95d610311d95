#pragma once
// The message box of the system: a message, an OK button and a picture.
#include "shell/DialogForm.h"

#include <array>

class QLabel;
class QPushButton;

namespace kavro {

class Alert_frm : public DialogForm {
    Q_OBJECT
public:
    Alert_frm();

    // Shows msg modally; returns when OK was pressed or the window closed.
    static void Run(const QString& msg);
    // Makes the form as large as its message needs: the two lines of the
    // design, or more for a longer message, which is never cut.
    void fitMessage();

    QLabel* Message;
    std::array<QPushButton*, 1> Btn;
    QLabel* Image1;
};

}  // namespace kavro
