#include "shell/Progress_frm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>

namespace kavro {

Progress_frm::Progress_frm() : DialogForm(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Message = setUpMessageBox(QStringLiteral("Progress_frm"));

    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setRange(0, 1000);
    Bar->setValue(0);
    place(Bar, 840, 1005, 5055, 285);

    Image1 = makePicture(this, QStyle::SP_DriveHDIcon, 32);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(Twips(240), Twips(240));
}

void Progress_frm::Show(const QString& msg, int permille)
{
    if (Message->text() != msg) {
        Message->setText(msg);
        const QSize grown = growToMessage(Message);
        Bar->setGeometry(Bar->x(), Bar->y() + grown.height(), Bar->width() + grown.width(), Bar->height());
        if (isVisible() && !grown.isNull()) centreOnScreen();
    }
    Bar->setValue(std::clamp(permille, 0, 1000));
    if (!isVisible()) {
        centreOnScreen();
        show();
    }
    // The work runs on this thread between the calls: this is when the
    // windows are drawn. Keys and clicks wait; the other windows take none
    // while this one is shown.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Progress_frm::closeEvent(QCloseEvent* e)
{
    // The work cannot be broken off half way.
    e->ignore();
}

}  // namespace kavro
