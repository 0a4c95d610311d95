#pragma once
// Sizing the preview windows to the screen they open on, so that a page
// taller than a laptop's screen scrolls instead of running off it.
#include <QSize>

class QWidget;

namespace kavro {

// Room for the window manager's frame (borders and a title bar), which is
// not known before the window is shown.
inline constexpr QSize kFrameAllowance(16, 40);

// The largest inner size a top-level window can have on the screen it
// opens on (its parent's, else the primary) with its frame on the screen.
QSize RoomOnScreen(const QWidget& w);

// Sizes the window to `wanted`, as far as RoomOnScreen allows, and centres
// it, frame included, on that screen.
void FitScreen(QWidget& w, const QSize& wanted);

}  // namespace kavro
