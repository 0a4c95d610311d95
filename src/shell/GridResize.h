#pragma once
// The relayout of a screen whose grid fills the window. At the first
// activation it takes the differences between the window's size and the
// grid's, and the distance from the bottom edge of each group of controls
// below the grid (the first control of a group gives its distance). On
// every later resize the grid gets the window's size less those
// differences, and each group's controls take their group's distance from
// the bottom; nothing else moves. A window made smaller than the margins
// keeps the grid's size in that direction (the old assignment of a negative
// size was refused and skipped), while the groups still follow.
#include <QList>

class QWidget;

namespace kavro {

class GridResize {
public:
    // A group of controls that keep the distance of `controls.first()` from
    // the bottom edge; added while the form is built.
    void keepFromBottom(const QList<QWidget*>& controls);
    // From the form's showEvent: takes the margins once; later calls do nothing.
    void take(QWidget* form, QWidget* grid);
    bool taken() const { return form_ != nullptr; }
    // From the form's resizeEvent; nothing before take.
    void apply();

private:
    struct Group {
        QList<QWidget*> controls;
        int fromBottom = 0;
    };
    QWidget* form_ = nullptr;
    QWidget* grid_ = nullptr;
    int dWidth_ = 0, dHeight_ = 0;
    QList<Group> groups_;
};

}  // namespace kavro
