/*
 * Asks a question with two radio options and returns the choice as a bool. Ask() makes a form for
 * one question, has setQuestion() fit the layout to the text, runs it modally and reads the first
 * option. The constructor sets the layout for a one-line question, and setQuestion() only ever
 * enlarges it from there.
 */
#include "shell/gyakuConfirm_frm.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace kavro {

gyakuConfirm_frm::gyakuConfirm_frm() : DialogForm(Qt::Window)
{
    setObjectName(QStringLiteral("gyakuConfirm_frm"));
    setWindowTitle(QStringLiteral("変更"));
    setInnerSize(6525, 2100, false);

    Btn[0] = new QPushButton(QStringLiteral("OK"), this);
    Btn[0]->setObjectName(QStringLiteral("Btn(0)"));
    Btn[0]->setAutoDefault(false);
    place(Btn[0], 2655, 1590, 1215, 375);
    connect(Btn[0], &QPushButton::clicked, this, &QDialog::accept);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 960, 120, 5325, 1320);
    for (int i = 0; i < 2; ++i) {
        OptBtn[i] = new QRadioButton(Frame1);
        OptBtn[i]->setObjectName(QStringLiteral("OptBtn(%1)").arg(i));
        place(OptBtn[i], 360, 390 + 450 * i, 4725, 330);
    }
    // Checked from the start, so OK without any other input gives true.
    OptBtn[0]->setChecked(true);
    tabOnlyToSelectedOption(OptBtn);

    Image1 = makePicture(this, QStyle::SP_MessageBoxQuestion, 32);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(Twips(240), Twips(360));

    // The two calls chain into OK, second option, first option.
    setTabOrder(Btn[0], OptBtn[1]);
    setTabOrder(OptBtn[1], OptBtn[0]);
    // OK first in the tab order: Enter answers at once with the first option.
    Btn[0]->setFocus();
}

void gyakuConfirm_frm::setQuestion(const QString& msg)
{
    // "A\nB\nC" gives the caption "A" and the detail "B\nC". Without a line break the form keeps
    // its built size and Detail stays null.
    const qsizetype cut = msg.indexOf(u'\n');
    Frame1->setTitle(cut < 0 ? msg : msg.left(cut));
    if (cut < 0) return;
    if (!Detail) {
        Detail = new QLabel(Frame1);
        Detail->setObjectName(QStringLiteral("Detail"));
        Detail->setWordWrap(true);
        Detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Detail->setText(msg.mid(cut + 1));
    const int lineWidth = Twips(4725);
    // The height of the wrapped text plus a gap. Options, frame, OK button and window all move or
    // grow by this same amount, added to their present geometry, so a second call would add it
    // again.
    const int grow = Detail->heightForWidth(lineWidth) + Twips(120);
    Detail->setGeometry(Twips(360), Twips(330), lineWidth, grow - Twips(120));
    for (QWidget* w : {static_cast<QWidget*>(OptBtn[0]), static_cast<QWidget*>(OptBtn[1])}) w->move(w->x(), w->y() + grow);
    Frame1->resize(Frame1->width(), Frame1->height() + grow);
    Btn[0]->move(Btn[0]->x(), Btn[0]->y() + grow);
    resize(width(), height() + grow);
}

bool gyakuConfirm_frm::Ask(const QString& msg, const QString& opt1, const QString& opt2)
{
    gyakuConfirm_frm form;
    form.setQuestion(msg);
    form.OptBtn[0]->setText(opt1);
    form.OptBtn[1]->setText(opt2);
    // Not centred: the window goes where the window system puts it.
    if (form.exec() != QDialog::Accepted)
        return true;  // closed: the first option, whatever was selected
    // The options share one parent and exclude each other, so false means the second one was
    // chosen.
    return form.OptBtn[0]->isChecked();
}

}  // namespace kavro
