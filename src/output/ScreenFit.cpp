#include "output/ScreenFit.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace kavro {

namespace {

QRect available(const QWidget& w)
{
    const QWidget* parent = w.parentWidget();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

QSize RoomOnScreen(const QWidget& w) { return available(w).size() - kFrameAllowance; }

void FitScreen(QWidget& w, const QSize& wanted)
{
    const QRect avail = available(w);
    const QSize size = wanted.boundedTo(RoomOnScreen(w));
    w.resize(size);
    // move() places the frame's corner.
    const QSize outer = size + kFrameAllowance;
    w.move(avail.x() + (avail.width() - outer.width()) / 2, avail.y() + (avail.height() - outer.height()) / 2);
}

}  // namespace kavro
