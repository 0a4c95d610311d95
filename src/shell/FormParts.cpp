#include "shell/FormParts.h"

#include "platform/Twips.h"
#include "shell/Focus.h"
#include "shell/TextBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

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

TextBox* EntryBox(QWidget* parent, const QString& name, int tab, int maxBytes, int left, int top, int width, int height,
                  Qt::Alignment alignment)
{
    auto* box = new TextBox(parent, tab, maxBytes);
    box->setObjectName(name);
    box->setGeometry(TwipsRect(left, top, width, height));
    box->setAlignment(alignment | Qt::AlignVCenter);
    return box;
}

QTableWidget* ListGrid(QWidget* parent, int left, int top, int width, int height,
                       QAbstractItemView::SelectionMode selection)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QStringLiteral("List"));
    grid->setGeometry(TwipsRect(left, top, width, height));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(selection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(Px(255) + 4);
    return grid;
}

QVariant GridCell::data(int role) const
{
    QVariant set = QTableWidgetItem::data(role);
    if (set.isValid()) return set;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return text_;
    case Qt::TextAlignmentRole: return alignment_.toInt();
    default: return set;
    }
}

}  // namespace kavro
