#include "shell/FormParts.h"

#include "platform/Twips.h"
#include "shell/Focus.h"

#include <QLabel>
#include <QPushButton>

namespace kavro {

QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width, int height, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(TwipsRect(left, top, width, height));
    label->setAlignment(alignment);
    return label;
}

QLabel* ValueLabel(QWidget* parent, int left, int top, int width, int height, const QColor& background)
{
    auto* label = new QLabel(parent);
    label->setGeometry(TwipsRect(left, top, width, height));
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, background);
    label->setPalette(p);
    return label;
}

QPushButton* CommandButton(QWidget* parent, const QString& caption, const QString& name, int left, int top, int width,
                           int height, int tab)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(TwipsRect(left, top, width, height));
    setTabIndex(button, tab);
    return button;
}

}  // namespace kavro
