#include "master/Keihoki_frm.h"

#include "platform/Twips.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/KanaConvert.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

#include <QLabel>
#include <QPushButton>

namespace kavro {

Keihoki_frm::Keihoki_frm(Database& db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("Keihoki_frm"));
    setWindowTitle(QStringLiteral("リース料"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    setFixedSize(Px(4560), Px(2100));
    const char* labels[2] = {"警報機リース料", "ACUリース料"};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(QString::fromUtf8(labels[i]), this);
        l->setGeometry(TwipsRect(300, 330 + i * 480, 1800, 300));
        // No byte limit: a fee shown with separators (12,345) is longer than
        // its digits, and no fee may ever be cut by the box.
        ebox_[i] = new TextBox(this, i, 0);
        ebox_[i]->setObjectName(QStringLiteral("ebox_%1").arg(i));
        ebox_[i]->setGeometry(TwipsRect(2160, 300, 1400, 360).translated(0, Px(i * 480)));
        ebox_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetImeOff(ebox_[i]);
    }
    btn_ = new QPushButton(QStringLiteral("保存"), this);
    btn_->setObjectName(QStringLiteral("Btn"));
    btn_->setGeometry(TwipsRect(2160, 1320, 1400, 450));
    setTabIndex(btn_, 2);
    keys_ = new EntryKeys(this);
    keys_->attachAll();
    connect(btn_, &QPushButton::clicked, this, &Keihoki_frm::Btn_Click);
}

Keihoki_frm::Keihoki_frm() : Keihoki_frm(MainDb()) {}

void Keihoki_frm::init()
{
    LoadFee();
    SelectText(ebox_[0]);
}

void Keihoki_frm::LoadFee()
{
    const LeaseFeeTexts t = LoadLeaseFees(db_, {ebox_[0]->text(), ebox_[1]->text()});
    ebox_[0]->setText(t.alarm);
    ebox_[1]->setText(t.acu);
}

void Keihoki_frm::ClrFee()
{
    ClearForm(this);
    SelectText(ebox_[0]);
}

void Keihoki_frm::Btn_Click()
{
    int refused = 0;
    if (!SaveLeaseFees(db_, {ebox_[0]->text(), ebox_[1]->text()}, &refused)) SelectText(ebox_[refused]);
}

}  // namespace kavro
