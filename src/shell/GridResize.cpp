#include "shell/GridResize.h"

#include <QWidget>

namespace kavro {

void GridResize::keepFromBottom(const QList<QWidget*>& controls)
{
    if (!controls.isEmpty()) groups_.push_back({controls, 0});
}

void GridResize::take(QWidget* form, QWidget* grid)
{
    if (form_ || !form || !grid) return;
    form_ = form;
    grid_ = grid;
    dWidth_ = form->width() - grid->width();
    dHeight_ = form->height() - grid->height();
    for (Group& g : groups_) g.fromBottom = form->height() - g.controls.first()->y();
}

void GridResize::apply()
{
    if (!form_) return;
    const int w = form_->width() - dWidth_, h = form_->height() - dHeight_;
    if (w >= 0) grid_->resize(w, grid_->height());
    if (h >= 0) grid_->resize(grid_->width(), h);
    for (const Group& g : groups_)
        for (QWidget* c : g.controls) c->move(c->x(), form_->height() - g.fromBottom);
}

}  // namespace kavro
