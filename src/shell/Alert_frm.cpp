#include "shell/Alert_frm.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace kavro {

Alert_frm::Alert_frm()
    : DialogForm(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Alert_frm"));
    setWindowTitle(QStringLiteral("Kavro"));
    setInnerSize(5970, 1530, true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, LightYellow());
    setPalette(pal);

    // Room for two lines; a longer message is cut, as on the old form.
    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setWordWrap(true);
    Message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(Message, 840, 210, 5055, 570);

    Btn[0] = new QPushButton(QStringLiteral("OK"), this);
    Btn[0]->setObjectName(QStringLiteral("Btn(0)"));
    Btn[0]->setAutoDefault(false);
    place(Btn[0], 2378, 960, 1215, 375);
    connect(Btn[0], &QPushButton::clicked, this, &QDialog::accept);

    Image1 = makePicture(this, QStyle::SP_MessageBoxInformation, 32);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(Twips(240), Twips(240));

    Btn[0]->setFocus();
}

void Alert_frm::Run(const QString& msg)
{
    Alert_frm form;
    form.Message->setText(msg);
    form.centreOnScreen();
    form.exec();
}

}  // namespace kavro
