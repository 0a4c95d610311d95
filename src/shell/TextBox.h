#pragma once
// A text box of an entry screen: a QLineEdit with its tab position and its
// maximum length in Shift-JIS bytes set at construction.
#include "shell/Focus.h"

#include <QLineEdit>

namespace kavro {

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr, int tab = -1, int maxBytes = 0);
};

}  // namespace kavro
