#pragma once
// Pieces of a form laid out in twips: a caption beside a box, a label the
// screen fills itself (a looked-up name, a total), a command button.
#include <QColor>
#include <QString>
#include <Qt>

#include <QAbstractItemView>
#include <QTableWidgetItem>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace kavro {

class TextBox;

QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width, int height,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// Framed, on its own background (white, or grey for the entry screens' names).
QLabel* ValueLabel(QWidget* parent, int left, int top, int width, int height, const QColor& background = Qt::white);
// A button with its object name and tab position.
QPushButton* CommandButton(QWidget* parent, const QString& caption, const QString& name, int left, int top, int width,
                           int height, int tab);
// An entry box with its object name, tab position, byte limit and place; its
// text vertically centred.
TextBox* EntryBox(QWidget* parent, const QString& name, int tab, int maxBytes, int left, int top, int width, int height,
                  Qt::Alignment alignment);
// The list grid of a screen ("List"): cells never edited in place, no row
// numbers, rows one box high.
QTableWidget* ListGrid(QWidget* parent, int left, int top, int width, int height,
                       QAbstractItemView::SelectionMode selection);

// A grid cell made with its text and its column's alignment, both held in
// the cell itself rather than as stored roles: a list of a million cells
// saves the roles' storage in each. text() and textAlignment() read them as
// for any cell; setText() and setTextAlignment() still override them.
class GridCell : public QTableWidgetItem {
public:
    GridCell(const QString& text, Qt::Alignment alignment) : text_(text), alignment_(alignment) {}
    QVariant data(int role) const override;
    QTableWidgetItem* clone() const override { return new GridCell(*this); }

private:
    QString text_;
    Qt::Alignment alignment_;
};

}  // namespace kavro
