#include "shell/DialogForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

namespace kavro {

// Owned by the window that asks, so the window system keeps the dialog above
// it and gives the focus back to it afterwards.
DialogForm::DialogForm(Qt::WindowFlags flags) : QDialog(QApplication::activeWindow(), flags)
{
    setWindowModality(Qt::ApplicationModal);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
}

void DialogForm::setInnerSize(int widthTwips, int heightTwips, bool fixed)
{
    const QSize size(Twips(widthTwips), Twips(heightTwips));
    if (fixed)
        setFixedSize(size);
    else
        resize(size);
}

void DialogForm::place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

QLabel* DialogForm::makePicture(QWidget* parent, int standardPixmap, int sizePx)
{
    auto* image = new QLabel(parent);
    const QIcon icon = style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap), nullptr, this);
    image->setPixmap(icon.pixmap(sizePx, sizePx));
    image->setFixedSize(sizePx, sizePx);
    // The style may have the icon only smaller than asked.
    image->setScaledContents(true);
    return image;
}

void DialogForm::followActiveWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (active != parentWidget() && active != this)
        setParent(active, windowFlags());
}

void DialogForm::centreOnScreen()
{
    QScreen* screen = nullptr;
    if (QWidget* active = QApplication::activeWindow())
        screen = active->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

QLabel* DialogForm::setUpMessageBox(const QString& name)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Kavro"));
    setInnerSize(5970, 1530, true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, LightYellow());
    setPalette(pal);

    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(message, 840, 210, 5055, 570);
    return message;
}

QSize DialogForm::growToMessage(QLabel* message)
{
    // (Japanese text breaks between any two characters: only runs of other
    // characters count as words.)
    static const QRegularExpression breaks(QStringLiteral("[\\s\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]+"));
    int widest = 0;
    for (const QString& word : message->text().split(breaks, Qt::SkipEmptyParts))
        widest = std::max(widest, message->fontMetrics().horizontalAdvance(word));
    const int maxWidth = screen() ? screen()->availableGeometry().width() * 3 / 4 : 1024;
    const int wider = std::max(0, std::min(widest, maxWidth) - message->width());
    if (wider > 0) {
        message->resize(message->width() + wider, message->height());
        setFixedSize(width() + wider, height());
    }
    const int taller = std::max(0, message->heightForWidth(message->width()) - message->height());
    if (taller > 0) {
        message->resize(message->width(), message->height() + taller);
        setFixedSize(width(), height() + taller);
    }
    return {wider, taller};
}

void DialogForm::tabOnlyToSelectedOption(const std::array<QRadioButton*, 2>& options)
{
    auto update = [options] {
        for (QRadioButton* o : options)
            o->setFocusPolicy(o->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QRadioButton* o : options)
        connect(o, &QRadioButton::toggled, o, update);
    update();
}

void DialogForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Without a window manager a new window is not activated by itself, and
    // the keys would go nowhere.
    activateWindow();
}

void DialogForm::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        e->accept();
        return;
    case Qt::Key_Escape:
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

}  // namespace kavro
