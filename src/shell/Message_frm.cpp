#include "shell/Message_frm.h"

#include <QLabel>
#include <QStyle>

namespace kavro {

Message_frm::Message_frm()
    : DialogForm(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Message_frm"));
    setWindowTitle(QStringLiteral("Kavro"));
    setInnerSize(5970, 1050, true);

    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setWordWrap(true);
    Message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(Message, 840, 210, 5055, 630);

    Image1 = makePicture(this, QStyle::SP_MessageBoxInformation, 32);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(Twips(240), Twips(285));
}

}  // namespace kavro
