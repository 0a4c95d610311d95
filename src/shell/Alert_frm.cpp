#include "shell/Alert_frm.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace kavro {

Alert_frm::Alert_frm()
    : DialogForm(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Room for two lines; a longer message makes the form larger (fitMessage).
    Message = setUpMessageBox(QStringLiteral("Alert_frm"));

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

void Alert_frm::fitMessage()
{
    const QSize grown = growToMessage(Message);
    Btn[0]->move(Btn[0]->x() + grown.width() / 2, Btn[0]->y() + grown.height());
}

void Alert_frm::Run(const QString& msg)
{
    Alert_frm form;
    form.Message->setText(msg);
    form.fitMessage();
    form.centreOnScreen();
    form.exec();
}

}  // namespace kavro
