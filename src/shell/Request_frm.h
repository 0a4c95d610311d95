#pragma once
// The one-line text prompt. The form stays loaded, hidden, between calls.
#include "shell/DialogForm.h"

class QLabel;
class QLineEdit;

namespace kavro {

class Request_frm : public DialogForm {
    Q_OBJECT
public:
    Request_frm();

    // The one form of the process, created on first use and kept hidden.
    static Request_frm& Instance();

    // Asks for one line: the text as typed (not trimmed) on Enter or Tab,
    // the empty text when the window was closed. A password prompt masks
    // every character and starts empty, whatever the default.
    QString Ask(const QString& prompt, const QString& defaultAnswer, bool password);

    QLineEdit* ebox;
    QLabel* Message;
    QLabel* Image;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
};

}  // namespace kavro
