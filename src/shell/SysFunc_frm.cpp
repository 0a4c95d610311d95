#include "shell/SysFunc_frm.h"

#include "platform/Twips.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/SettingsRows.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

#include <QLabel>
#include <QPushButton>

namespace kavro {

SysFunc_frm::SysFunc_frm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SysFunc_frm"));
    setWindowTitle(QStringLiteral("System Function"));
    setFixedSize(Px(7800), Px(960));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    auto* l = new QLabel(QStringLiteral("コード"), this);
    l->setGeometry(TwipsRect(180, 300, 720, 330));
    ebox_[0] = new TextBox(this, 0, 10);
    ebox_[0]->setObjectName(QStringLiteral("ebox_0"));
    ebox_[0]->setGeometry(TwipsRect(900, 270, 1200, 360));
    ebox_[0]->setAttribute(Qt::WA_InputMethodEnabled, false);
    ebox_[1] = new TextBox(this, 1, 50);
    ebox_[1]->setObjectName(QStringLiteral("ebox_1"));
    ebox_[1]->setGeometry(TwipsRect(2220, 270, 4200, 360));
    btn_ = new QPushButton(QStringLiteral("OK"), this);
    btn_->setObjectName(QStringLiteral("Btn_0"));
    btn_->setGeometry(TwipsRect(6540, 240, 1080, 420));
    setTabIndex(btn_, 2);

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    keys_->onEnter(ebox_[0], [this](QLineEdit*) {
        LoadRow();
        return AfterEnter::Stay;
    });
    keys_->onEnter(ebox_[1], [this](QLineEdit*) {
        SaveRow();
        return AfterEnter::Stay;
    });
    connect(btn_, &QPushButton::clicked, this, &SysFunc_frm::SaveRow);
    connect(ebox_[0], &QLineEdit::textChanged, this, &SysFunc_frm::updateMask);
}

void SysFunc_frm::init()
{
    ebox_[0]->clear();
    ebox_[1]->clear();
    SelectText(ebox_[0]);
}

void SysFunc_frm::updateMask()
{
    // The login password is never shown, nor what is typed for it.
    ebox_[1]->setEchoMode(IsLoginPasswordCode(ebox_[0]->text()) ? QLineEdit::Password : QLineEdit::Normal);
}

void SysFunc_frm::LoadRow()
{
    const QString typed = ebox_[0]->text();
    const EditorRow r = LoadEditorRow(MainDb(), typed);
    if (r.refused) {
        SelectText(ebox_[0]);
        return;
    }
    if (r.found) {
        ebox_[1]->setText(r.contents);
    } else {
        ebox_[0]->clear();
        ebox_[1]->clear();
        ebox_[0]->setText(typed);
    }
    ebox_[1]->setModified(false);
    updateMask();
    SelectText(ebox_[1]);
}

void SysFunc_frm::SaveRow()
{
    const bool untouched = !ebox_[1]->isModified() && ebox_[1]->text() == MaskedPasswordPlaceholder();
    if (!SaveEditorRow(MainDb(), ebox_[0]->text(), ebox_[1]->text(), untouched)) {
        SelectText(ebox_[0]);
        return;
    }
    ebox_[0]->clear();
    ebox_[1]->clear();
    ebox_[1]->setModified(false);
    SelectText(ebox_[0]);
}

}  // namespace kavro
