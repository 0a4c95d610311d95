#include "shell/Dentaku_frm.h"

#include "shell/Calculator.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace kavro {

namespace {

constexpr int Px(int twips) { return (twips + 7) / 15; }
QRect TwipsRect(int l, int t, int w, int h) { return QRect(Px(l), Px(t), Px(w), Px(h)); }

}  // namespace

Dentaku_frm::Dentaku_frm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("メモ型電卓"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Px(5595), Px(3315));

    eAns = new QLineEdit(this);
    eAns->setObjectName(QStringLiteral("eAns"));
    eAns->setGeometry(TwipsRect(210, 165, 4305, 465));
    eAns->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = eAns->font();
    big.setPointSize(14);
    big.setBold(true);
    eAns->setFont(big);

    Label1 = new QLabel(QStringLiteral("少数以下"), this);
    Label1->setGeometry(TwipsRect(4665, 135, 795, 165));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(TwipsRect(4695, 435, 720, 300));
    Combo1->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    Combo1->setFocusPolicy(Qt::StrongFocus);
    Combo1->installEventFilter(this);

    eSiki = new QPlainTextEdit(this);
    eSiki->setObjectName(QStringLiteral("eSiki"));
    eSiki->setGeometry(TwipsRect(210, 915, 5265, 1890));
    eSiki->setToolTip(QStringLiteral("掛け算 = *　割り算 = /"));
    // Expressions are typed in half-width characters: no input method.
    eSiki->setAttribute(Qt::WA_InputMethodEnabled, false);
    eSiki->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    eSiki->setTabChangesFocus(true);
    eSiki->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("クリア"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsRect(4035, 2910, 1320, 315));

    Label2 = new QLabel(QStringLiteral("式を入れてEnterを押して下さい。"), this);
    Label2->setGeometry(TwipsRect(210, 2970, 3615, 255));

    setTabOrder(eSiki, eAns);
    setTabOrder(eAns, Command1);
    setTabOrder(Command1, Combo1);

    connect(Command1, &QPushButton::clicked, this, &Dentaku_frm::Command1_Click);
    // A choice in the list and leaving it do the same.
    connect(Combo1, &QComboBox::activated, this, &Dentaku_frm::Combo1_Click);

    Form_Load();
}

Dentaku_frm* Dentaku_frm::open()
{
    static QPointer<Dentaku_frm> one;
    if (!one) one = new Dentaku_frm;
    one->show();
    one->raise();
    one->activateWindow();
    return one;
}

void Dentaku_frm::Form_Load()
{
    move(0, 0);
    eAns->clear();
    eSiki->clear();
    Combo1->setCurrentIndex(1);
    eSiki->setFocus();
}

QString Dentaku_frm::FormatAnswer(Currency value)
{
    const QString t = FormatAnswerText(value, Combo1->currentIndex());
    eAns->setText(t);
    return t;
}

bool Dentaku_frm::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == eSiki && ev->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(ev);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // The last line is evaluated; the memo then goes on to a new line.
            eSiki_Enter();
        }
    }
    if (obj == Combo1 && ev->type() == QEvent::FocusOut) Combo1_Click();
    return QWidget::eventFilter(obj, ev);
}

void Dentaku_frm::eSiki_Enter()
{
    FormatAnswer(MemoAnswer(eSiki->toPlainText()));
}

void Dentaku_frm::Command1_Click()
{
    eAns->clear();
    eSiki->clear();
}

void Dentaku_frm::Combo1_Click()
{
    eAns->setText(ReformatAnswer(eAns->text(), Combo1->currentIndex()));
}

}  // namespace kavro
