#include "master/HelpDeal_frm.h"

#include "master/Help_frm.h"
#include "master/LookupImage.h"
#include "platform/Twips.h"
#include "shell/EntryKeys.h"
#include "shell/KanaConvert.h"
#include "shell/Lookups.h"
#include "shell/TextBox.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace kavro {

HelpDeal_frm::HelpDeal_frm(Database& db) : LookupForm(db)
{
    setObjectName(QStringLiteral("HelpDeal_frm"));
    setFixedSize(Px(6600), Px(7200));
    const struct { const char* label; int top; int width; int maxBytes; } rows[] = {
        {"ﾌﾘｶﾞﾅ", 150, 2400, 0}, {"名前", 570, 3000, 0}, {"地区", 990, 800, 5}};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(rows[i].label), this);
        l->setGeometry(TwipsRect(240, rows[i].top + 30, 720, 300));
        ebox_[i] = new TextBox(this, i, rows[i].maxBytes);
        ebox_[i]->setObjectName(QStringLiteral("ebox_%1").arg(i));
        ebox_[i]->setGeometry(TwipsRect(960, rows[i].top, rows[i].width, 360));
    }
    SetHalfKanaInput(ebox_[0]);
    SetImeOff(ebox_[2]);
    ebox_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f6_ = new LookupImage(this, 0, false);
    f6_->move(Px(1860), Px(990) + 2);
    sRte_ = new QLabel(this);
    sRte_->setObjectName(QStringLiteral("sRte"));
    sRte_->setGeometry(TwipsRect(2160, 1020, 2400, 300));
    btn_ = new QPushButton(QStringLiteral("さがす"), this);
    btn_->setObjectName(QStringLiteral("Btn"));
    btn_->setGeometry(TwipsRect(4920, 930, 1200, 420));
    setTabIndex(btn_, 3);
    placeGrid(240, 1500, 6120, 4800);
    setTabIndex(List(), 4);
    command1_ = new QPushButton(QStringLiteral("クリア"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(TwipsRect(5160, 6420, 1200, 420));
    setTabIndex(command1_, 5);
    btn_->setAutoDefault(false);
    command1_->setAutoDefault(false);

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    keys_->onEnter(ebox_[0], [this](QLineEdit*) {
        SelectText(ebox_[1]);
        return AfterEnter::Stay;
    });
    keys_->onEnter(ebox_[1], [this](QLineEdit*) {
        SelectText(ebox_[2]);
        return AfterEnter::Stay;
    });
    keys_->onEnter(ebox_[2], [this](QLineEdit*) {
        ShowAreaName();
        btn_->setFocus();
        return AfterEnter::Stay;
    });
    connect(btn_, &QPushButton::clicked, this, &HelpDeal_frm::MakeSql);
    connect(command1_, &QPushButton::clicked, this, &HelpDeal_frm::Command1_Click);
    connect(f6_, &LookupImage::clicked, this, &HelpDeal_frm::F6_Click);
    SetGrid();
}

HelpDeal_frm& HelpDeal_frm::Get(Database& db) { return LookupInstance<HelpDeal_frm>(db); }

HelpDeal_frm& HelpDeal_frm::Get() { return Get(MainDb()); }

void HelpDeal_frm::SetGrid() { setGrid(DealLayout(), {}); }

void HelpDeal_frm::init(const QString& table, const QString& option)
{
    for (TextBox* b : ebox_) b->clear();
    sRte_->clear();
    Selected = false;
    table_ = table;
    option_ = option;
    SetGrid();
    ebox_[0]->setFocus();
}

void HelpDeal_frm::MakeSql()
{
    ApplyInputConversion(ebox_[0]);
    const LookupRows rows = DealSearchList(db(), ebox_[0]->text(), ebox_[1]->text(), ebox_[2]->text());
    // A search that finds nothing leaves the rows of the last one.
    if (rows.empty()) return;
    setGrid(DealLayout(), rows);
}

void HelpDeal_frm::ShowAreaName()
{
    const double v = std::round(NumVal(ebox_[2]->text()));
    const auto code = static_cast<std::int32_t>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
    sRte_->setText(GetName(db(), QStringLiteral("Rte"), code));
}

void HelpDeal_frm::F6_Click(int)
{
    Help_frm& areas = Help_frm::Get(db());
    areas.init(QStringLiteral("Rte"), QStringLiteral("ALL"));
    RunLookup(areas, ebox_[2]);
}

void HelpDeal_frm::List_Click(int row)
{
    if (row < 0 || row >= List()->rowCount()) return;
    const QTableWidgetItem* item = List()->item(row, 1);
    const QString code = item ? item->text() : QString();
    if (NumVal(code) == 0) return;
    choose(code);
}

void HelpDeal_frm::Command1_Click()
{
    for (TextBox* b : ebox_) b->clear();
    sRte_->clear();
    SetGrid();
}

void HelpDeal_frm::resetToDesign() { Command1_Click(); }

}  // namespace kavro
