#include "output/FM.h"

#include <QPainter>
#include <QResizeEvent>

namespace kavro {

namespace {
constexpr int TwipsPerPixel = 15;
constexpr int DotsPerMeter96 = 3780;  // 96 dpi, so fonts measure as on a plain screen

QImage blankPage(QSize size)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.setDotsPerMeterX(DotsPerMeter96);
    img.setDotsPerMeterY(DotsPerMeter96);
    img.fill(Qt::white);
    return img;
}
}  // namespace

FM::FM(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("printTest"));
    // A4 until a document sets its area.
    resize(11906 / TwipsPerPixel, 16838 / TwipsPerPixel);
    canvas_ = blankPage(size());
}

void FM::clearDrawing()
{
    canvas_ = blankPage(size());
    update();
}

void FM::setAreaTwips(int width, int height)
{
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(QSize(width / TwipsPerPixel, height / TwipsPerPixel) - frame);
}

void FM::resizeEvent(QResizeEvent* e)
{
    // Grow the page with the window and keep what was drawn.
    if (canvas_.width() < e->size().width() || canvas_.height() < e->size().height()) {
        QImage bigger = blankPage(e->size().expandedTo(canvas_.size()));
        QPainter p(&bigger);
        p.drawImage(0, 0, canvas_);
        p.end();
        canvas_ = bigger;
    }
    QDialog::resizeEvent(e);
}

void FM::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, canvas_);
}

}  // namespace kavro
