#include "output/FM.h"

#include "output/ScreenFit.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <QVBoxLayout>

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

// Shows the form's page as it stands.
class PageView : public QWidget {
public:
    PageView(const QImage& page, QWidget* parent) : QWidget(parent), page_(page) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, page_);
    }

private:
    const QImage& page_;
};
}  // namespace

FM::FM(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("printTest"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    view_ = new PageView(canvas_, scroll_);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(true);
    layout->addWidget(scroll_);
    // A4 until a document sets its area.
    page_ = QSize(11906 / TwipsPerPixel, 16838 / TwipsPerPixel);
    fitWindow(page_);
    canvas_ = blankPage(page_);
    refresh();
}

void FM::fitWindow(QSize client)
{
    const QSize room = RoomOnScreen(*this);
    const int bar = std::max(scroll_->verticalScrollBar()->sizeHint().width(),
                             scroll_->horizontalScrollBar()->sizeHint().height());
    if (client.height() > room.height()) client.rwidth() += bar;
    if (client.width() > room.width()) client.rheight() += bar;
    resize(client.boundedTo(room));
}

void FM::refresh()
{
    // The page scrolls; a larger window shows the canvas to its edges.
    view_->setMinimumSize(page_);
    view_->update();
}

void FM::clearDrawing()
{
    canvas_ = blankPage(page_.expandedTo(size()));
    refresh();
}

void FM::growCanvas(QSize size)
{
    // Keeps what was drawn.
    if (canvas_.width() >= size.width() && canvas_.height() >= size.height()) return;
    QImage bigger = blankPage(size.expandedTo(canvas_.size()));
    QPainter p(&bigger);
    p.drawImage(0, 0, canvas_);
    p.end();
    canvas_ = bigger;
}

void FM::setAreaTwips(int width, int height)
{
    const QSize frame = frameGeometry().size() - geometry().size();
    page_ = QSize(width / TwipsPerPixel, height / TwipsPerPixel) - frame;
    fitWindow(page_);
    growCanvas(page_);
    refresh();
}

void FM::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A window larger than the page shows white to its edges.
    growCanvas(e->size());
}

}  // namespace kavro
