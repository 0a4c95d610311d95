#pragma once
// The small picture beside a code box that opens a search list (an element
// of a screen's F6 array). With the pressed look it shows a thin frame while
// the mouse button is held on it.
#include <QLabel>

namespace kavro {

class LookupImage : public QLabel {
    Q_OBJECT
public:
    LookupImage(QWidget* parent, int index, bool pressedLook = true);
    int index() const { return index_; }

Q_SIGNALS:
    void clicked(int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int index_;
    bool pressedLook_;
};

}  // namespace kavro
