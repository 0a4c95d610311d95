#include "master/Help_frm.h"

#include "platform/Twips.h"
#include "shell/EntryKeys.h"
#include "shell/KanaConvert.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace kavro {

Help_frm::Help_frm(Database& db) : LookupForm(db)
{
    setObjectName(QStringLiteral("Help_frm"));
    setFixedSize(Px(8520), Px(6600));
    auto* l0 = new QLabel(QStringLiteral("ﾌﾘｶﾞﾅ"), this);
    l0->setGeometry(TwipsRect(240, 180, 720, 300));
    ebox_[0] = new TextBox(this, 0, 0);
    ebox_[0]->setObjectName(QStringLiteral("ebox_0"));
    ebox_[0]->setGeometry(TwipsRect(960, 150, 2400, 360));
    SetHalfKanaInput(ebox_[0]);
    auto* l1 = new QLabel(QStringLiteral("名前"), this);
    l1->setGeometry(TwipsRect(3540, 180, 600, 300));
    ebox_[1] = new TextBox(this, 1, 0);
    ebox_[1]->setObjectName(QStringLiteral("ebox_1"));
    ebox_[1]->setGeometry(TwipsRect(4140, 150, 2160, 360));
    btn_[0] = new QPushButton(QStringLiteral("さがす"), this);
    btn_[0]->setObjectName(QStringLiteral("Btn_0"));
    btn_[0]->setGeometry(TwipsRect(6420, 120, 900, 420));
    setTabIndex(btn_[0], 2);
    btn_[1] = new QPushButton(QStringLiteral("クリア"), this);
    btn_[1]->setObjectName(QStringLiteral("Btn_1"));
    btn_[1]->setGeometry(TwipsRect(7380, 120, 900, 420));
    setTabIndex(btn_[1], 3);
    for (QPushButton* b : btn_) b->setAutoDefault(false);
    placeGrid(240, 660, 8040, 5340);
    setTabIndex(List(), 4);

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    keys_->onEnter(ebox_[0], [this](QLineEdit*) {
        SelectText(ebox_[1]);
        return AfterEnter::Stay;
    });
    keys_->onEnter(ebox_[1], [this](QLineEdit*) {
        btn_[0]->setFocus();
        return AfterEnter::Stay;
    });
    connect(btn_[0], &QPushButton::clicked, this, &Help_frm::MakeSql);
    connect(btn_[1], &QPushButton::clicked, this, &Help_frm::Clear);
}

Help_frm& Help_frm::Get(Database& db) { return LookupInstance<Help_frm>(db); }

Help_frm& Help_frm::Get() { return Get(MainDb()); }

void Help_frm::init(const QString& table, const QString& option)
{
    ebox_[0]->clear();
    ebox_[1]->clear();
    Selected = false;
    table_ = table;
    option_ = option;
    DispList(HelpFirstList(db(), table_));
    ebox_[0]->setFocus();
}

void Help_frm::MakeSql()
{
    ApplyInputConversion(ebox_[0]);
    DispList(HelpSearchList(db(), table_, ebox_[0]->text(), ebox_[1]->text()));
}

void Help_frm::DispList(const LookupRows& rows)
{
    // A search that finds nothing leaves the grid as it was.
    if (rows.empty()) return;
    setGrid(HelpLayout(table_), rows);
}

void Help_frm::Clear()
{
    ebox_[0]->clear();
    ebox_[1]->clear();
    clearRows();
}

void Help_frm::resetToDesign()
{
    ebox_[0]->clear();
    ebox_[1]->clear();
    clearRows();
}

}  // namespace kavro
