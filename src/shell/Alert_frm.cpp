#include "shell/Alert_frm.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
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

    // Room for two lines; a longer message makes the form taller (fitMessage).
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

void Alert_frm::fitMessage()
{
    // A word that cannot be broken (a path) widens the label, up to most of the screen.
    // (Japanese text breaks between any two characters: only runs of other
    // characters count as words.)
    static const QRegularExpression breaks(QStringLiteral("[\\s\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]+"));
    int widest = 0;
    for (const QString& word : Message->text().split(breaks, Qt::SkipEmptyParts))
        widest = std::max(widest, Message->fontMetrics().horizontalAdvance(word));
    const int maxWidth = screen() ? screen()->availableGeometry().width() * 3 / 4 : 1024;
    const int wider = std::min(widest, maxWidth) - Message->width();
    if (wider > 0) {
        Message->resize(Message->width() + wider, Message->height());
        Btn[0]->move(Btn[0]->x() + wider / 2, Btn[0]->y());
        setFixedSize(width() + wider, height());
    }
    const int taller = Message->heightForWidth(Message->width()) - Message->height();
    if (taller > 0) {
        Message->resize(Message->width(), Message->height() + taller);
        Btn[0]->move(Btn[0]->x(), Btn[0]->y() + taller);
        setFixedSize(width(), height() + taller);
    }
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
