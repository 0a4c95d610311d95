#include "shell/Request_frm.h"

#include "shell/Keys.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>

namespace kavro {

Request_frm::Request_frm()
    : DialogForm(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Request_frm"));
    setWindowTitle(QStringLiteral("Kavro"));
    setInnerSize(6075, 1140, true);

    ebox = new QLineEdit(this);
    ebox->setObjectName(QStringLiteral("ebox"));
    QPalette pal = ebox->palette();
    pal.setColor(QPalette::Base, LightYellow());
    ebox->setPalette(pal);
    place(ebox, 1200, 570, 4755, 390);
    ebox->installEventFilter(this);

    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    place(Message, 1200, 150, 4755, 330);

    Image = makePicture(this, QStyle::SP_MessageBoxQuestion, 64);
    Image->setObjectName(QStringLiteral("Image"));
    Image->move(Twips(120), Twips(60));

    ebox->setFocus();
}

Request_frm& Request_frm::Instance()
{
    // Not deleted by us: a widget must not be destroyed by a static
    // destructor after QApplication. When the window that owns it is closed
    // for good, the pointer clears and the next call makes a new form.
    static QPointer<Request_frm> form;
    if (!form)
        form = new Request_frm;
    return *form;
}

QString Request_frm::Ask(const QString& prompt, const QString& defaultAnswer, bool password)
{
    followActiveWindow();
    Message->setText(prompt);
    ebox->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    ebox->setText(password ? QString() : defaultAnswer);
    ebox->selectAll();
    ebox->setFocus();
    centreOnScreen();
    if (exec() != QDialog::Accepted)
        return QString();
    return ebox->text();
}

void Request_frm::showEvent(QShowEvent* e)
{
    DialogForm::showEvent(e);
    // Typing replaces the default, however the box got the focus.
    ebox->selectAll();
}

bool Request_frm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ebox || event->type() != QEvent::KeyPress)
        return DialogForm::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    int code = 0;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        code = KeyEnter;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        int shift = 0;
        // Qt reports Shift+Tab as Backtab, sometimes without the Shift flag.
        if (key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier)) shift |= ShiftMask;
        if (key->modifiers() & Qt::ControlModifier) shift |= CtrlMask;
        if (key->modifiers() & Qt::AltModifier) shift |= AltMask;
        code = TabKeyCode(KeyTab, shift);
        break;
    }
    default:
        return DialogForm::eventFilter(watched, event);
    }
    if (code == KeyEnter)
        accept();
    // Up (Shift+Tab) only edits the text, and a line box has nothing to do with it.
    return true;
}

}  // namespace kavro
