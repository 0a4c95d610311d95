#pragma once
// The print preview form: a plain window that keeps what is drawn on it, so
// the page survives the form being hidden and shown again.
#include <QDialog>
#include <QImage>

namespace kavro {

class FM : public QDialog {
    Q_OBJECT
public:
    explicit FM(QWidget* parent = nullptr);

    // The page, at 96 dpi (15 twips a pixel).
    QImage& canvas() { return canvas_; }
    // Blank page; the size follows the window.
    void clearDrawing();
    // "AREA": the window's outer size becomes the area, in twips.
    void setAreaTwips(int width, int height);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QImage canvas_;
};

}  // namespace kavro
