#pragma once
// The print preview form: a plain window that keeps what is drawn on it, so
// the page survives the form being hidden and shown again. The page keeps
// its size and scrolls where the screen is smaller.
#include <QDialog>
#include <QImage>

class QScrollArea;

namespace kavro {

class FM : public QDialog {
    Q_OBJECT
public:
    explicit FM(QWidget* parent = nullptr);

    // The page, at 96 dpi (15 twips a pixel).
    QImage& canvas() { return canvas_; }
    // Blank page; the size is the page's, or the window's when larger.
    void clearDrawing();
    // Shows what has been drawn on the canvas.
    void refresh();
    // "AREA": the window's outer size becomes the area, in twips, as far
    // as the screen has room; the page becomes the area within the frame.
    void setAreaTwips(int width, int height);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The window for a page of that size: the page itself, or the screen's
    // room with scroll bars.
    void fitWindow(QSize client);
    void growCanvas(QSize size);

    QImage canvas_;
    QSize page_;
    QScrollArea* scroll_ = nullptr;
    QWidget* view_ = nullptr;
};

}  // namespace kavro
