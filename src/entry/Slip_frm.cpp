#include "entry/Slip_frm.h"

#include "master/HelpDeal_frm.h"
#include "master/HelpSlip_frm.h"
#include "master/Help_frm.h"
#include "master/LookupImage.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/FormParts.h"
#include "shell/KanaConvert.h"
#include "shell/TextBox.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <QLabel>
#include <QPushButton>

namespace kavro {

namespace {

using R = SlipRules;

// Columns of the lines: left and width of code, name, quantity, price, amount.
constexpr int kColLeft[5] = {240, 1560, 5280, 6360, 7680};
constexpr int kColWidth[5] = {900, 3660, 1020, 1260, 1500};
constexpr int kLineTop = 1620;
constexpr int kLineStep = 420;
constexpr int kBoxHeight = 345;

}  // namespace

Slip_frm::Slip_frm(Database& db, QWidget* parent) : QWidget(parent), db_(db), rules_(db)
{
    setObjectName(QStringLiteral("Slip_frm"));
    setWindowTitle(QStringLiteral("売上伝票"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    setFixedSize(Px(9480), Px(5220));

    auto makeBox = [this](int index, int tab, int maxBytes, int l, int t, int w, Qt::Alignment a) {
        ebox_[index] = EntryBox(this, QStringLiteral("ebox_%1").arg(index), tab, maxBytes, l, t, w, kBoxHeight, a);
        return ebox_[index];
    };

    // 伝票番号, its lookup, ← →, then 日付.
    Caption(this, QStringLiteral("伝票番号"), 240, 240, 900, kBoxHeight);
    SetImeOff(makeBox(R::Dno, 0, 5, 1200, 240, 900, Qt::AlignRight));
    f6_[0] = new LookupImage(this, 0);
    f6_[0]->move(Px(2160), Px(240) + 3);
    cmdLeft_ = CommandButton(this, QStringLiteral("←"), QStringLiteral("cmdLeft"), 2520, 210, 450, 405, 45);
    cmdRight_ = CommandButton(this, QStringLiteral("→"), QStringLiteral("cmdRight"), 2985, 210, 450, 405, 46);
    Caption(this, QStringLiteral("日付"), 5280, 240, 600, kBoxHeight);
    SetImeOff(makeBox(R::Date, 1, 10, 5880, 240, 1500, Qt::AlignHCenter));

    // 得意先 and the customer's name.
    Caption(this, QStringLiteral("得意先"), 240, 720, 900, kBoxHeight);
    SetImeOff(makeBox(R::Deal, 2, 5, 1200, 720, 900, Qt::AlignRight));
    f6_[1] = new LookupImage(this, 1);
    f6_[1]->move(Px(2160), Px(720) + 3);
    sNamae_ = ValueLabel(this, 2520, 720, 4860, kBoxHeight, QColor(0xc0, 0xc0, 0xc0));
    sNamae_->setObjectName(QStringLiteral("sNamae"));

    // The heading row and the six lines.
    const char* headings[5] = {"コード", "名称", "数量", "単価", "金額"};
    for (int c = 0; c < 5; ++c)
        Caption(this, QString::fromUtf8(headings[c]), kColLeft[c], 1260, kColWidth[c], 300, Qt::AlignCenter);
    for (int n = 1; n <= R::Lines; ++n) {
        const int top = kLineTop + (n - 1) * kLineStep;
        const int tab = 5 * n - 2;
        SetImeOff(makeBox(R::CodeBox(n), tab, 5, kColLeft[0], top, kColWidth[0], Qt::AlignRight));
        f6_[n + 1] = new LookupImage(this, n + 1);
        f6_[n + 1]->move(Px(kColLeft[0] + kColWidth[0] + 60), Px(top) + 3);
        makeBox(R::NameBox(n), tab + 1, 50, kColLeft[1], top, kColWidth[1], Qt::AlignLeft);
        SetImeOff(makeBox(R::SuuBox(n), tab + 2, 0, kColLeft[2], top, kColWidth[2], Qt::AlignRight));
        SetImeOff(makeBox(R::TankaBox(n), tab + 3, 0, kColLeft[3], top, kColWidth[3], Qt::AlignRight));
        SetImeOff(makeBox(R::GakuBox(n), tab + 4, 0, kColLeft[4], top, kColWidth[4], Qt::AlignRight));
    }
    for (LookupImage* im : f6_) connect(im, &LookupImage::clicked, this, &Slip_frm::F6_Click);

    // The hint and the buttons at the bottom.
    const int bottom = kLineTop + R::Lines * kLineStep + 240;
    auto* hint = Caption(this, QStringLiteral("消費税 : 売上の次の行 金額欄　* 税率　Enter"), 240, bottom, 4800, 360);
    hint->setObjectName(QStringLiteral("Label1"));
    const char* captions[3] = {"画面クリア", "削除", "保存"};
    const int tabs[3] = {39, 38, 33};
    for (int i = 0; i < 3; ++i) {
        btn_[i] = CommandButton(this, QString::fromUtf8(captions[i]), QStringLiteral("Btn_%1").arg(i), 5280 + i * 1320,
                                bottom - 30, 1200, 420, tabs[i]);
        connect(btn_[i], &QPushButton::clicked, this, [this, i] { Btn_Click(i); });
    }
    connect(cmdLeft_, &QPushButton::clicked, this, &Slip_frm::cmdLeft_Click);
    connect(cmdRight_, &QPushButton::clicked, this, &Slip_frm::cmdRight_Click);

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    for (int i = 0; i < R::BoxCount; ++i)
        keys_->onEnter(ebox_[i], [this, i](QLineEdit*) { return ebox_KeyDown(i); });
}

Slip_frm::Slip_frm() : Slip_frm(MainDb()) {}

void Slip_frm::toRules()
{
    // A box still holding full-width digits (a save clicked while in it) is
    // converted first: the rules read what the screen shows.
    for (int i = 0; i < R::BoxCount; ++i) {
        ApplyInputConversion(ebox_[i]);
        rules_.box[i] = ebox_[i]->text();
    }
    rules_.sNamae = sNamae_->text();
    rules_.focusBox = -1;
}

void Slip_frm::fromRules()
{
    for (int i = 0; i < R::BoxCount; ++i)
        if (ebox_[i]->text() != rules_.box[i]) ebox_[i]->setText(rules_.box[i]);
    sNamae_->setText(rules_.sNamae);
    if (rules_.focusBox >= 0) SelectText(ebox_[rules_.focusBox]);
    rules_.focusBox = -1;
}

void Slip_frm::init()
{
    run([this] { rules_.init(Clock::today()); });
}

void Slip_frm::fromexe(std::int32_t dno)
{
    if (dno <= 0) return;
    init();
    ebox_[R::Dno]->setText(TrimStr(static_cast<std::int64_t>(dno)));
    ShowSlip();
}

void Slip_frm::ClrSlip() { run([this] { rules_.ClrSlip(); }); }
void Slip_frm::ShowSlip() { run([this] { rules_.ShowSlip(); }); }
void Slip_frm::SaveSlip() { run([this] { rules_.SaveSlip(); }); }
void Slip_frm::DelSlip() { run([this] { rules_.DelSlip(); }); }
void Slip_frm::cmdLeft_Click() { run([this] { rules_.cmdLeft_Click(); }); }
void Slip_frm::cmdRight_Click() { run([this] { rules_.cmdRight_Click(); }); }

void Slip_frm::Btn_Click(int index)
{
    switch (index) {
    case 0: ClrSlip(); break;
    case 1: DelSlip(); break;
    case 2: SaveSlip(); break;
    default: break;
    }
}

AfterEnter Slip_frm::ebox_KeyDown(int index)
{
    toRules();
    bool next = true;
    if (index == R::Dno) {
        rules_.ShowSlip();
    } else if (index == R::Date) {
        next = rules_.DateEnter();
    } else if (index == R::Deal) {
        rules_.DealEnter();
    } else if (index >= 3 && index <= 20) {
        const int n = index / 3;
        if (index % 3 == 0) rules_.CodeEnter(n);
        else if (index % 3 == 2) rules_.GakuEnter(n);
    } else if (index >= 27 && index <= 32) {
        rules_.TankaEnter(index - 26);
    }
    fromRules();
    return next ? AfterEnter::Next : AfterEnter::Stay;
}

void Slip_frm::F6_Click(int index)
{
    if (index == 0) {
        HelpSlip_frm& list = HelpSlip_frm::Get(db_);
        list.init();
        RunLookup(list, ebox_[R::Dno]);
    } else if (index == 1) {
        HelpDeal_frm& list = HelpDeal_frm::Get(db_);
        list.init(QStringLiteral("Deal"), QString());
        RunLookup(list, ebox_[R::Deal]);
    } else if (index >= 2 && index <= 7) {
        Help_frm& list = Help_frm::Get(db_);
        list.init(QStringLiteral("Hin"), QString());
        RunLookup(list, ebox_[R::CodeBox(index - 1)]);
    }
}

}  // namespace kavro
