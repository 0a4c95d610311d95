#pragma once
// What the four dialog forms share: sizes in twips, the light yellow of the
// old forms, the position on the screen, and the keys a dialog answers to.
#include <QDialog>
#include <QColor>

#include <array>

class QLabel;
class QRadioButton;

namespace kavro {

class DialogForm : public QDialog {
    Q_OBJECT
public:
    // Pixels of a length in twips (15 twips to the pixel at 96 dpi).
    static int Twips(int twips) { return (twips + 7) / 15; }
    static QColor LightYellow() { return QColor(255, 255, 192); }

protected:
    explicit DialogForm(Qt::WindowFlags flags);

    // Inner size of the window in twips; a fixed window cannot be resized.
    void setInnerSize(int widthTwips, int heightTwips, bool fixed);
    // Places a control in twips relative to its parent.
    static void place(QWidget* w, int left, int top, int width, int height);
    // The picture at the left of the form, from the style's standard icons.
    QLabel* makePicture(QWidget* parent, int standardPixmap, int sizePx);
    void centreOnScreen();
    // For a form kept between calls: owned by the window that asks now.
    void followActiveWindow();
    // The look of the message box on this form: its caption, size and light
    // yellow, and the label of its message, with room for two lines right of
    // the picture (a longer message: growToMessage).
    QLabel* setUpMessageBox(const QString& name);
    // Makes `message` as large as its text needs, and the form with it: a
    // word that cannot be broken (a path) widens it, up to most of the
    // screen, and then it takes the lines it needs, never cut. How much
    // wider and taller it grew, for the controls beside and below it.
    QSize growToMessage(QLabel* message);
    // Lets only the selected option of the group take the focus by Tab, so
    // Tab enters the group at its selected option and leaves it for the next
    // control.
    static void tabOnlyToSelectedOption(const std::array<QRadioButton*, 2>& options);

    void showEvent(QShowEvent* e) override;
    // No default button: Enter presses only the button that has the focus,
    // and Escape does nothing (only the close box ends a dialog unanswered).
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace kavro
