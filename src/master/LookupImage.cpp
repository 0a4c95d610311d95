/*
 * Draws the small glass picture and turns a left press and release on it into the clicked signal,
 * which carries the index given at construction.
 */
#include "master/LookupImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace kavro {

namespace {

// A magnifying glass of 14 × 14 pixels.
QPixmap LookupPicture()
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.6));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 8, 8));
    p.setPen(QPen(QColor(0, 0, 128), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(12.5, 12.5));
    return pm;
}

}  // namespace

LookupImage::LookupImage(QWidget* parent, int index, bool pressedLook)
    : QLabel(parent), index_(index), pressedLook_(pressedLook)
{
    setObjectName(QStringLiteral("F6_%1").arg(index));
    setPixmap(LookupPicture());
    setAlignment(Qt::AlignCenter);
    setFixedSize(16, 16);
    setCursor(Qt::PointingHandCursor);
    setFrameStyle(QFrame::NoFrame);
}

void LookupImage::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && pressedLook_) setFrameStyle(QFrame::Box | QFrame::Plain);
    QLabel::mousePressEvent(e);
}

// The frame comes off before the signal goes out, because a slot may show a modal list and return
// only when that list is gone. A release outside the picture emits nothing, so dragging off it
// cancels the click.
void LookupImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (pressedLook_) setFrameStyle(QFrame::NoFrame);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT clicked(index_);
    QLabel::mouseReleaseEvent(e);
}

}  // namespace kavro
