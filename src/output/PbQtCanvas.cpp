#include "output/PbQtCanvas.h"

#include "output/FM.h"
#include "output/PB.h"
#include "output/SearchableFont.h"
#include "platform/PrivateFile.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <cmath>

namespace kavro {

namespace {
int roundTwips(double v) { return static_cast<int>(std::nearbyint(v)); }

// The printer writes its PDF file by name and keeps the mode it finds: the
// file is made readable by its owner only before the printer opens it. A
// file that cannot be made fails the printer's own start.
bool beginPrivate(QPainter& painter, QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        CreatePrivateFile(printer.outputFileName());
    return painter.begin(&printer);
}
}  // namespace

PbQtCanvas::PbQtCanvas() { resetFont(); }

void PbQtCanvas::resetFont()
{
    font_ = QFont(QStringLiteral("ＭＳ 明朝"));
    font_.setPointSizeF(10);
    charset_ = 128;
}

void PbQtCanvas::setFontName(const QString& name)
{
    font_.setFamily(name);
    // The bar-code font has no kana: let nothing substitute Japanese glyphs in.
    font_.setStyleHint(charset_ == 0 ? QFont::TypeWriter : QFont::AnyStyle);
}

void PbQtCanvas::setFontSize(int points)
{
    if (points > 0) font_.setPointSizeF(points);
}

double PbQtCanvas::pxPerTwip() { return target()->logicalDpiX() / 1440.0; }

QFont PbQtCanvas::drawnFont() const { return toPdf_ ? SearchableFont(font_) : font_; }

int PbQtCanvas::textWidth(const QString& text)
{
    const QFontMetricsF fm(drawnFont(), target());
    return roundTwips(fm.horizontalAdvance(text) / pxPerTwip());
}

int PbQtCanvas::textHeight(const QString& text)
{
    const QFontMetricsF fm(drawnFont(), target());
    return roundTwips(fm.height() / pxPerTwip());
}

void PbQtCanvas::paintText(QPainter& p, int x, int y, const QString& text)
{
    const QFont drawn = drawnFont();
    p.setFont(drawn);
    p.setPen(Qt::black);
    const QFontMetricsF fm(drawn, target());
    const double k = pxPerTwip();
    p.drawText(QPointF(x * k, y * k + fm.ascent()), text);
}

void PbQtCanvas::paintLine(QPainter& p, int x1, int y1, int x2, int y2)
{
    const double k = pxPerTwip();
    // One screen pixel (15 twips) wide on every device.
    p.setPen(QPen(Qt::black, 15 * k));
    p.drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
}

PbPrinterCanvas::PbPrinterCanvas(QPrinter& printer) : printer_(printer)
{
    toPdf_ = true;
    printer_.setFullPage(true);
    if (!beginPrivate(painter_, printer_))
        throw PbError(482, QStringLiteral("プリンタ エラーです。"));
}

PbPrinterCanvas::~PbPrinterCanvas()
{
    if (painter_.isActive()) painter_.end();
}

QPaintDevice* PbPrinterCanvas::target() { return &printer_; }

void PbPrinterCanvas::drawText(int x, int y, const QString& text) { paintText(painter_, x, y, text); }
void PbPrinterCanvas::drawLine(int x1, int y1, int x2, int y2) { paintLine(painter_, x1, y1, x2, y2); }

void PbPrinterCanvas::endPage(bool last)
{
    if (last) painter_.end();
    else printer_.newPage();
}

void PbPrinterCanvas::abandon()
{
    // A half-drawn invoice is not sent.
    printer_.abort();
    if (painter_.isActive()) painter_.end();
}

PbJobCanvas::PbJobCanvas(QPrinter& printer) : printer_(printer)
{
    toPdf_ = true;
    printer_.setFullPage(true);
}

PbJobCanvas::~PbJobCanvas() { finish(); }

QPaintDevice* PbJobCanvas::target() { return &printer_; }

void PbJobCanvas::drawText(int x, int y, const QString& text)
{
    Op op;
    op.x1 = x;
    op.y1 = y;
    op.text = text;
    op.font = font_;
    ops_.push_back(std::move(op));
}

void PbJobCanvas::drawLine(int x1, int y1, int x2, int y2)
{
    Op op;
    op.line = true;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    ops_.push_back(std::move(op));
}

void PbJobCanvas::endPage(bool)
{
    // The first page opens the printer document, each later one a new sheet.
    if (!(pages_ == 0 ? beginPrivate(painter_, printer_) : printer_.newPage())) {
        ops_.clear();
        throw PbError(482, QStringLiteral("プリンタ エラーです。"));
    }
    ++pages_;
    const QFont kept = font_;
    for (const Op& op : ops_) {
        if (op.line) {
            paintLine(painter_, op.x1, op.y1, op.x2, op.y2);
        } else {
            font_ = op.font;
            paintText(painter_, op.x1, op.y1, op.text);
        }
    }
    font_ = kept;
    ops_.clear();
}

bool PbJobCanvas::finish()
{
    ops_.clear();
    return !painter_.isActive() || painter_.end();
}

QPaintDevice* PbPreviewCanvas::target() { return &form_.canvas(); }

void PbPreviewCanvas::setArea(int width, int height) { form_.setAreaTwips(width, height); }

void PbPreviewCanvas::drawText(int x, int y, const QString& text)
{
    QPainter p(&form_.canvas());
    p.setRenderHint(QPainter::TextAntialiasing);
    paintText(p, x, y, text);
    p.end();
    form_.refresh();
}

void PbPreviewCanvas::drawLine(int x1, int y1, int x2, int y2)
{
    QPainter p(&form_.canvas());
    paintLine(p, x1, y1, x2, y2);
    p.end();
    form_.refresh();
}

void PbPreviewCanvas::endPage(bool last)
{
    form_.hide();
    form_.setWindowModality(Qt::ApplicationModal);
    form_.exec();
    // The next page starts on a fresh form.
    if (!last) {
        form_.clearDrawing();
        form_.show();
    }
}

void PbPreviewCanvas::abandon() { form_.hide(); }

}  // namespace kavro
