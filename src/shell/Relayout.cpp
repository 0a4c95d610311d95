/*
 * Rescales a window's child widgets after a resize. ResizeForm divides the present size by the
 * previous one passed in, and relayoutChildren applies the two ratios to positions, sizes and
 * fonts, descending into group boxes. Sizes travel as twips in Currency, so the ratios are
 * four-decimal fixed point. Scaling starts from the present geometry and no original layout is
 * stored, so the caller must pass the size at the last layout.
 */
#include "shell/Relayout.h"

#include "platform/Twips.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kavro {

namespace {

// A ratio of two sizes, rounded to four decimals half to even.
Currency ratio(Currency now, Currency before)
{
    // With no previous size the ratio is 1, so that direction stays as it is.
    if (before.raw() == 0) return Currency::fromYen(1);
    return Currency::fromRaw(divideRounded(static_cast<__int128>(now.raw()) * Currency::Scale, before.raw(),
                                           Rounding::HalfEven));
}

int scaleTwips(int px, Currency r)
{
    // The ratio's raw value carries Scale, so the product is divided by it again: 100 pixels at
    // 1.25 give 125.
    const __int128 twips = static_cast<__int128>(px) * TwipsPerPixel;
    const std::int64_t scaled = divideRounded(twips * r.raw(), Currency::Scale, Rounding::HalfEven);
    return Px(static_cast<int>(scaled));
}

// A control parked far to the left keeps its offset while its real place scales.
int scaleLeft(int px, Currency r)
{
    if (px >= 0) return scaleTwips(px, r);
    // At ratio 2, a control at 40 minus the offset goes to 80 minus the offset.
    const int offset = Px(75000);
    return scaleTwips(px + offset, r) - offset;
}

void relayoutChildren(QWidget* parent, Currency h, Currency v)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        const QRect g = w->geometry();
        if (w->property("kavroLine").toBool()) {
            w->setGeometry(scaleLeft(g.x(), h), scaleTwips(g.y(), v), scaleTwips(g.width(), h), g.height());
            continue;
        }
        QFont f = w->font();
        // A font set in pixels reports -1 here and keeps its size.
        if (f.pointSizeF() > 0) {
            f.setPointSizeF(f.pointSizeF() * v.toDouble());
            w->setFont(f);
        }
        w->setGeometry(scaleLeft(g.x(), h), scaleTwips(g.y(), v), scaleTwips(g.width(), h), scaleTwips(g.height(), v));
        // Controls inside a frame belong to the form too; their places are
        // relative to the frame and scale with it.
        if (qobject_cast<QGroupBox*>(w)) relayoutChildren(w, h, v);
    }
}

}  // namespace

void MarkAsLine(QWidget* w)
{
    w->setProperty("kavroLine", true);
}

Currency OuterWidthTwips(const QWidget* form)
{
    return Currency::fromYen(static_cast<std::int64_t>(form->width()) * TwipsPerPixel);
}

Currency OuterHeightTwips(const QWidget* form)
{
    return Currency::fromYen(static_cast<std::int64_t>(form->height()) * TwipsPerPixel);
}

void ResizeForm(QWidget* form, Currency previousWidth, Currency previousHeight)
{
    if (form->isMinimized()) return;
    const Currency h = ratio(OuterWidthTwips(form), previousWidth);
    const Currency v = ratio(OuterHeightTwips(form), previousHeight);
    relayoutChildren(form, h, v);
    // A maximised window has its contents rescaled but is not moved.
    if (form->isMaximized()) return;
    if (QScreen* s = form->screen()) {
        const QRect r = s->geometry();
        form->move((r.width() - form->frameGeometry().width()) / 2, (r.height() - form->frameGeometry().height()) / 2);
    }
}

}  // namespace kavro
