#pragma once
// The splash: one picture that fills the form, closed by a click on it or by
// the first tick of its one-second timer.
#include <QDialog>
#include <QTimer>

class QLabel;

namespace kavro {

class Opening_frm : public QDialog {
    Q_OBJECT
public:
    explicit Opening_frm(QWidget* parent = nullptr);
    QTimer* Timer() { return &timer_; }
    QLabel* Image1() { return image_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QTimer timer_;
    QLabel* image_ = nullptr;
};

}  // namespace kavro
