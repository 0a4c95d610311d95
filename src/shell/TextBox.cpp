#include "shell/TextBox.h"

namespace kavro {

TextBox::TextBox(QWidget* parent, int tab, int maxBytes) : QLineEdit(parent)
{
    if (tab >= 0) setTabIndex(this, tab);
    kavro::setMaxLength(this, maxBytes);
}

}  // namespace kavro
