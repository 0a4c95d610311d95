#pragma once
// The window shown while a long piece of work runs (the backup copy when
// the program ends): a message, a bar of how far the work has come and a
// picture, in the look of the message box. It has no button and cannot be
// closed; it blocks the other windows until the work is over.
#include "shell/DialogForm.h"

class QLabel;
class QProgressBar;

namespace kavro {

class Progress_frm : public DialogForm {
    Q_OBJECT
public:
    Progress_frm();

    // Shows msg and permille (0 to 1000), the form on the screen from the
    // first call on, and lets the windows repaint.
    void Show(const QString& msg, int permille);

    QLabel* Message;
    QProgressBar* Bar;
    QLabel* Image1;

protected:
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace kavro
