#pragma once
// Pieces of a form laid out in twips: a caption beside a box, a label the
// screen fills itself (a looked-up name, a total), a command button.
#include <QColor>
#include <QString>
#include <Qt>

class QLabel;
class QPushButton;
class QWidget;

namespace kavro {

QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width, int height,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// Framed, on its own background (white, or grey for the entry screens' names).
QLabel* ValueLabel(QWidget* parent, int left, int top, int width, int height, const QColor& background = Qt::white);
// A button with its object name and tab position.
QPushButton* CommandButton(QWidget* parent, const QString& caption, const QString& name, int left, int top, int width,
                           int height, int tab);

}  // namespace kavro
