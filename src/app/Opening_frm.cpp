/*
 * Paints the splash picture once in code and shows it on a label that covers the frameless dialog.
 * A click on the label and the timeout both end in accept(), so the caller cannot tell them apart
 * and simply goes on when exec() returns.
 */
#include "app/Opening_frm.h"

#include "platform/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kavro {

namespace {

QPixmap splashPicture(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(255, 250, 235));
    g.setColorAt(1, QColor(255, 214, 160));
    p.fillRect(pm.rect(), g);
    // A small flame, for LP gas.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The centre moves with the picture, but the flame's offsets are fixed pixels. In a 400 by 240
    // picture c is (72, 120), and the outer flame runs from y 65 to y 165.
    const QPointF c(size.width() * 0.18, size.height() * 0.5);
    QPainterPath outer;
    outer.moveTo(c + QPointF(0, -55));
    outer.cubicTo(c + QPointF(40, -10), c + QPointF(38, 40), c + QPointF(0, 45));
    // Mirrors the first curve: the same control points with x negated, taken in reverse order,
    // lead back to the tip and close the shape.
    outer.cubicTo(c + QPointF(-38, 40), c + QPointF(-40, -10), c + QPointF(0, -55));
    p.setBrush(QColor(40, 110, 230));
    p.drawPath(outer);
    QPainterPath inner;
    inner.moveTo(c + QPointF(0, -15));
    inner.cubicTo(c + QPointF(18, 8), c + QPointF(16, 35), c + QPointF(0, 37));
    inner.cubicTo(c + QPointF(-16, 35), c + QPointF(-18, 8), c + QPointF(0, -15));
    p.setBrush(QColor(150, 210, 255));
    p.drawPath(inner);

    p.setPen(QColor(60, 40, 20));
    QFont title(QStringLiteral("ＭＳ Ｐゴシック"));
    title.setPointSize(36);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(size.width() * 0.32, size.height() * 0.18, size.width() * 0.66, size.height() * 0.4),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kavro"));
    QFont sub(QStringLiteral("ＭＳ Ｐゴシック"));
    sub.setPointSize(13);
    p.setFont(sub);
    p.drawText(QRect(size.width() * 0.32, size.height() * 0.56, size.width() * 0.66, size.height() * 0.25),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("ＬＰガス 販売・請求管理"));
    return pm;
}

}  // namespace

Opening_frm::Opening_frm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Opening_frm"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    const QSize size(Px(6000), Px(3600));
    setFixedSize(size);
    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("Image1"));
    image_->setGeometry(rect());
    image_->setPixmap(splashPicture(size));
    // The label fills the form, so a click lands on it; the filter sees the press before the label
    // does.
    image_->installEventFilter(this);
    timer_.setInterval(1000);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QDialog::accept);
    // The second counts from construction, not from show(), so exec() should follow at once.
    timer_.start();
}

bool Opening_frm::eventFilter(QObject* o, QEvent* e)
{
    if (o == image_ && e->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace kavro
