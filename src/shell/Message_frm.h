#pragma once
// A message form without a button: a message and a picture. Nothing of the
// system opens it; messages that want an answer go through Alert_frm.
#include "shell/DialogForm.h"

class QLabel;

namespace kavro {

class Message_frm : public DialogForm {
    Q_OBJECT
public:
    Message_frm();

    QLabel* Message;
    QLabel* Image1;
};

}  // namespace kavro
