#pragma once
// Keeps a window's contents in proportion when it is resized: every control
// moves and resizes by the ratio of the new size to the previous one, fonts
// follow the height, and the window is centred.
#include "platform/Currency.h"

class QWidget;

namespace kavro {

// Marks a widget as a line control: only its end points scale.
void MarkAsLine(QWidget* w);

// `previousWidth` and `previousHeight` are the window's outer size in twips
// before the resize. Does nothing while the window is minimised.
void ResizeForm(QWidget* form, Currency previousWidth, Currency previousHeight);

// The window's size in twips, as the caller keeps it between relayouts (the
// frame is left out: it is not known before the window is first shown).
Currency OuterWidthTwips(const QWidget* form);
Currency OuterHeightTwips(const QWidget* form);

}  // namespace kavro
