#include "shell/FormParts.h"

#include "platform/Twips.h"

#include <QLabel>

namespace kavro {

QLabel* Caption(QWidget* form, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, form);
    label->setGeometry(TwipsRect(left, top, width, height));
    return label;
}

QLabel* NameLabel(QWidget* form, int left, int top, int width, int height, const QColor& background)
{
    auto* label = new QLabel(form);
    label->setGeometry(TwipsRect(left, top, width, height));
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, background);
    label->setPalette(p);
    return label;
}

}  // namespace kavro
