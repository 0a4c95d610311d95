#pragma once
// The labels every screen places by twips: a caption beside a box, and the
// framed label a screen fills in itself (a looked-up name, a total, a date).
#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace kavro {

QLabel* Caption(QWidget* form, const QString& text, int left, int top, int width, int height);
// White unless the screen's design gives it another background.
QLabel* NameLabel(QWidget* form, int left, int top, int width, int height, const QColor& background = Qt::white);

}  // namespace kavro
