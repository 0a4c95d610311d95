#include "shell/Confirm_frm.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace kavro {

Confirm_frm::Confirm_frm()
    : DialogForm(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Confirm_frm"));
    setWindowTitle(QStringLiteral("選択"));
    setInnerSize(6600, 2205, true);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 960, 120, 5400, 1380);
    for (int i = 0; i < 2; ++i) {
        OptBtn[i] = new QRadioButton(Frame1);
        OptBtn[i]->setObjectName(QStringLiteral("OptBtn(%1)").arg(i));
        place(OptBtn[i], 360, 390 + 450 * i, 4800, 330);
    }
    OptBtn[0]->setChecked(true);
    tabOnlyToSelectedOption(OptBtn);

    Btn[0] = new QPushButton(QStringLiteral("OK"), this);
    Btn[0]->setObjectName(QStringLiteral("Btn(0)"));
    Btn[0]->setAutoDefault(false);
    place(Btn[0], 2700, 1680, 1215, 375);
    connect(Btn[0], &QPushButton::clicked, this, &QDialog::accept);

    Image1 = makePicture(this, QStyle::SP_MessageBoxQuestion, 32);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(Twips(240), Twips(360));

    setTabOrder(OptBtn[0], OptBtn[1]);
    setTabOrder(OptBtn[1], Btn[0]);
    // The first control that takes the focus is the selected option, so
    // Enter does nothing until the user moves on to OK.
    OptBtn[0]->setFocus();
}

bool Confirm_frm::Ask(const QString& msg, const QString& opt1, const QString& opt2)
{
    // A fresh form per question: the first option is selected every time.
    Confirm_frm form;
    form.Frame1->setTitle(msg);
    form.OptBtn[0]->setText(opt1);
    form.OptBtn[1]->setText(opt2);
    form.centreOnScreen();
    if (form.exec() != QDialog::Accepted)
        return false;  // closed: the second option, whatever was selected
    return form.OptBtn[0]->isChecked();
}

}  // namespace kavro
