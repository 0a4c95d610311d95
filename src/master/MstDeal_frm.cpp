/*
 * Builds the customer screen by handing DealRules and a 24-box layout to MasterScreen, then moving
 * the boxes into two columns and adding what the base form lacks: check boxes, name labels, more
 * lookup images and the list part. DealRules works on its own copies of the entries, so most
 * actions here run toRules, then a rule, then fromRules; without the first the rule would see old
 * text, without the last its result would stay unseen. Enter handlers and an event filter start
 * these rounds. Printing takes the list range and bank straight from the boxes instead.
 */
#include "master/MstDeal_frm.h"

#include "master/DealList.h"
#include "master/HelpDeal_frm.h"
#include "master/Help_frm.h"
#include "master/LookupImage.h"
#include "output/OutputError.h"
#include "output/ReportPrinter.h"
#include "platform/Twips.h"
#include "shell/Dialogs.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/FormParts.h"
#include "shell/KanaConvert.h"
#include "shell/Lookups.h"
#include "shell/TextBox.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace kavro {

namespace {

using B = DealRules;

// A row's place in this list is the box number shared with the rules' box array, while its last
// number is the tab position, so the two orders differ. Box 22 (地区) has tab 1 and box 14 (順路) has
// tab 2, which puts both right after the code and before the reading at tab 3. Inserting or moving
// a row shifts the numbers of the boxes behind it.
MasterLayout CustomerLayout()
{
    const auto off = InputMode::ImeOff, kana = InputMode::HalfKana, hira = InputMode::Hiragana;
    // In the order of ebox(0) .. ebox(23), each with its tab position.
    return {QStringLiteral("取引先"),
            QStringLiteral("Deal"),
            {
                {QStringLiteral("コード"), 5, true, off, 900, 0},
                {QStringLiteral("ﾌﾘｶﾞﾅ"), 30, false, kana, 3400, 3},
                {QStringLiteral("名前"), 50, false, hira, 4000, 4},
                {QStringLiteral("略称"), 30, false, hira, 3400, 5},
                {QStringLiteral("〒"), 8, false, off, 1100, 6},
                {QStringLiteral("住所"), 50, false, hira, 4000, 7},
                {QString(), 50, false, hira, 4000, 8},
                {QStringLiteral("電話"), 15, false, off, 2000, 9},
                {QStringLiteral("ファックス"), 15, false, off, 2000, 10},
                {QStringLiteral("締日"), 15, true, off, 700, 11},
                {QStringLiteral("支払方法"), 15, true, off, 700, 12},
                {QStringLiteral("地図"), 6, true, off, 900, 13},
                {QStringLiteral("施設販売"), 15, true, off, 700, 14},
                {QStringLiteral("締切"), 15, true, off, 700, 15},
                {QStringLiteral("順路"), 15, true, off, 1200, 2},
                {QStringLiteral("単価ﾊﾟﾀｰﾝ"), 15, true, off, 700, 16},
                {QStringLiteral("銀行"), 4, true, off, 700, 17},
                {QStringLiteral("支店"), 8, true, off, 600, 18},
                {QStringLiteral("種類"), 15, true, off, 700, 19},
                {QStringLiteral("口座番号"), 8, false, off, 1400, 20},
                {QStringLiteral("コード自"), 5, true, off, 900, 50},
                {QStringLiteral("コード至"), 5, true, off, 900, 51},
                {QStringLiteral("地区"), 5, true, off, 700, 1},
                {QStringLiteral("毎月引落額"), 8, true, off, 1400, 61},
            },
            21, 22, 23, 63, 64};
}

constexpr int kLeftLabel = 240, kLeftBox = 1260;
constexpr int kRightLabel = 5760, kRightBox = 6960, kHint = 7800;
constexpr int kBoxH = 330;

// Where each box stands: left, top (twips); its label left of it.
struct Place { int box, left, top, labelLeft; };
// Each entry names its box, so the order here is free. Haisou has no entry because its caption
// stands above the box instead of left of it; placeControls sets it separately.
constexpr Place kPlaces[] = {
    {B::Code, kLeftBox, 240, kLeftLabel},     {B::Rte, kLeftBox, 660, kLeftLabel},
    {B::Kana, kLeftBox, 1080, kLeftLabel},    {B::Namae, kLeftBox, 1500, kLeftLabel},
    {B::Ryaku, kLeftBox, 1920, kLeftLabel},   {B::Yubin, kLeftBox, 2340, kLeftLabel},
    {B::Addr1, kLeftBox, 2760, kLeftLabel},   {B::Addr2, kLeftBox, 3120, kLeftLabel},
    {B::TEL, kLeftBox, 3540, kLeftLabel},     {B::Fax, kLeftBox, 3960, kLeftLabel},
    {B::Sime, kRightBox, 240, kRightLabel},   {B::SH, kRightBox, 660, kRightLabel},
    {B::Map, kRightBox, 1080, kRightLabel},   {B::Sisetu, kRightBox, 1500, kRightLabel},
    {B::Simekiri, kRightBox, 2160, kRightLabel}, {B::TankaPtn, kRightBox, 2580, kRightLabel},
    {B::Bnk, kRightBox, 3000, kRightLabel},   {B::Stn, 8280, 3000, 7800},
    {B::Kind, kRightBox, 3480, kRightLabel},  {B::Koza, kRightBox, 3900, kRightLabel},
    {B::DiscGaku, kRightBox, 4320, kRightLabel},
    {B::ListFrom, kLeftBox, 6000, kLeftLabel}, {B::ListTo, kLeftBox, 6420, kLeftLabel},
};

QLabel* NameLabel(QWidget* parent, int l, int t, int w, bool white)
{
    return ValueLabel(parent, l, t, w, kBoxH, white ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
}

}  // namespace

MstDeal_frm::MstDeal_frm(Database& db, QWidget* parent)
    : MasterScreen(std::make_unique<DealRules>(db), CustomerLayout(), parent)
{
    setObjectName(QStringLiteral("MstDeal_frm"));
    // Comes before the handlers because attach below needs btnPrint_, which is created in there.
    placeControls();

    keys().onEnter(ebox(B::Ryaku), [this](QLineEdit*) {
        CopyIfBlank(ebox(B::Namae), ebox(B::Ryaku));
        return AfterEnter::Next;
    });
    // The address goes straight into its box, past the rules; they get it with the next toRules.
    keys().onEnter(ebox(B::Yubin), [this](QLineEdit*) {
        ZipToAddr(rules().db(), ebox(B::Yubin)->text(), ebox(B::Addr1));
        return AfterEnter::Next;
    });
    // The rule looks at its own copy of the area code, so the boxes go in first; the name comes
    // back through deal().sRte, which fromRules puts on the label.
    keys().onEnter(ebox(B::Rte), [this](QLineEdit*) {
        toRules();
        deal().ShowAreaName();
        fromRules();
        return AfterEnter::Next;
    });
    // The box number is captured by value because the handler runs long after this loop has ended;
    // it also tells the rule which end of the range to name.
    for (int b : {int(B::ListFrom), int(B::ListTo)})
        keys().onEnter(ebox(b), [this, b](QLineEdit*) {
            toRules();
            deal().ShowListName(b);
            fromRules();
            return AfterEnter::Next;
        });
    // These two boxes also react to the focus itself, however it arrives or leaves, so a mouse
    // click counts as well as Enter; see eventFilter.
    ebox(B::Haisou)->installEventFilter(this);
    ebox(B::Namae)->installEventFilter(this);
    keys().attach(btnPrint_);
    // Runs last, when the controls made in placeControls have their tab positions.
    ApplyTabOrder(this);
}

MstDeal_frm::MstDeal_frm() : MstDeal_frm(MainDb()) {}

void MstDeal_frm::placeControls()
{
    for (const Place& p : kPlaces) {
        QWidget* box = ebox(p.box);
        // The width the base form gave the box is kept: it is in pixels and TwipsRect takes twips,
        // so it is converted back first.
        box->setGeometry(TwipsRect(p.left, p.top, box->width() * TwipsPerPixel, kBoxH));
        // The caption ends 60 twips before its box: in the left column 1260 - 240 - 60 = 960 wide,
        // for the branch box 8280 - 7800 - 60 = 420.
        boxLabel(p.box)->setGeometry(TwipsRect(p.labelLeft, p.top + 45, p.left - p.labelLeft - 60, 270));
    }
    // The route order stands at the right end of the area's row, its
    // caption above it.
    ebox(B::Haisou)->setGeometry(TwipsRect(4080, 660, 1200, kBoxH));
    boxLabel(B::Haisou)->setGeometry(TwipsRect(4080, 390, 1200, 270));

    F6(0)->move(Px(2220), Px(300));
    cmdLeft()->setGeometry(TwipsRect(2580, 225, 450, 360));
    cmdRight()->setGeometry(TwipsRect(3030, 225, 450, 360));
    // Image 0 belongs to the base form and is only entered here; images 1 to 4 are made below. The
    // index given to each image is the one F6_Click switches on, so both must change together.
    f6_[0] = F6(0);
    const struct { int index, left, top; } images[] = {{1, 2220, 6060}, {2, 2220, 6480}, {3, 2040, 720}, {4, 1260, 7170}};
    for (const auto& im : images) {
        f6_[im.index] = new LookupImage(this, im.index);
        f6_[im.index]->move(Px(im.left), Px(im.top));
        connect(f6_[im.index], &LookupImage::clicked, this, &MstDeal_frm::F6_Click);
    }
    // The name labels are more than display: toRules reads their texts back, so a round through
    // the rules that does not touch a name leaves it standing.
    sRte_ = NameLabel(this, 2340, 660, 1620, true);
    sRte_->setObjectName(QStringLiteral("sRte"));
    sNamae_[0] = NameLabel(this, 2520, 6000, 3600, false);
    sNamae_[1] = NameLabel(this, 2520, 6420, 3600, false);

    // The order fixes which flag chk_[0] to chk_[2] stand for in toRules and fromRules. The rows
    // lie 330 twips apart, at 4440, 4770 and 5100.
    const char* checks[3] = {"ACUリース", "警報機リース", "請求書を発行しない"};
    const int checkTabs[3] = {48, 49, 57};
    for (int i = 0; i < 3; ++i) {
        chk_[i] = new QCheckBox(QString::fromUtf8(checks[i]), this);
        chk_[i]->setGeometry(TwipsRect(kLeftBox, 4440 + i * 330, 2600, 300));
        setTabIndex(chk_[i], checkTabs[i]);
    }

    // Hints right of the boxes.
    Caption(this, QStringLiteral("末締めは 31"), kHint, 285, 2400, 270);
    Caption(this, QStringLiteral("1:集金  2:振込"), kHint, 705, 2400, 270);
    auto* premises = Caption(this, QStringLiteral("0:不明 1:学校等 2:病院等\n3:公会堂等 4:料飲店等 5:その他\n6:共同住宅 7:一般住宅"),
                             kHint, 1440, 3200, 660);
    premises->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* post = Caption(this, QStringLiteral("郵便局は2文字目\nから3文字"), 8940, 2960, 1500, 420);
    post->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Caption(this, QStringLiteral("1:普通 2：当座"), kHint, 3525, 2400, 270);

    btnDiscGaku_ = new QPushButton(QStringLiteral("毎月引落額"), this);
    btnDiscGaku_->setGeometry(TwipsRect(4200, 4305, 1400, 360));
    setTabIndex(btnDiscGaku_, 60);
    btnDiscGaku_->hide();

    // "画面クリア", "削除", "保存" under the monthly debit.
    for (int i = 0; i < 3; ++i) Btn(i)->setGeometry(TwipsRect(kRightLabel + i * 1500, 4920, 1380, 420));

    // The etched line between the record and the list part.
    auto* dark = new QFrame(this);
    // A grey strip with a white one directly beneath it, each 15 twips high (one pixel at 96 dpi),
    // looks like a groove.
    dark->setGeometry(TwipsRect(120, 5700, 10920, 15));
    dark->setStyleSheet(QStringLiteral("background: #808080"));
    auto* light = new QFrame(this);
    light->setGeometry(TwipsRect(120, 5715, 10920, 15));
    light->setStyleSheet(QStringLiteral("background: white"));

    Caption(this, QStringLiteral("銀行コード"), kLeftLabel, 6900, 1200, 270);
    // A plain line edit outside the ebox list, so the base form's copying does not cover it;
    // toRules and fromRules here carry its text.
    eSearchBnk_ = new QLineEdit(this);
    eSearchBnk_->setObjectName(QStringLiteral("eSearchBnk"));
    eSearchBnk_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    eSearchBnk_->setGeometry(TwipsRect(kLeftLabel, 7170, 900, kBoxH));
    SetImeOff(eSearchBnk_);

    btnPrint_ = new QPushButton(QStringLiteral("印刷"), this);
    btnPrint_->setObjectName(QStringLiteral("Btn_3"));
    btnPrint_->setGeometry(TwipsRect(9420, 6960, 1380, 420));
    setTabIndex(btnPrint_, 52);
    connect(btnPrint_, &QPushButton::clicked, this, &MstDeal_frm::PrintList);

    setFixedSize(Px(11160), Px(7800));
}

void MstDeal_frm::init()
{
    // Read before the clear, so the day is already current when the cleared screen is set up.
    deal().ReadDefaultSime();
    ClrScreen();
}

void MstDeal_frm::toRules()
{
    // The base form copies the numbered boxes; the rest adds the controls that only this screen
    // has.
    MasterScreen::toRules();
    deal().ACU = chk_[0]->isChecked();
    deal().Keihou = chk_[1]->isChecked();
    deal().NoSeikyu = chk_[2]->isChecked();
    deal().sRte = sRte_->text();
    deal().sNamaeS = sNamae_[0]->text();
    deal().sNamaeE = sNamae_[1]->text();
    deal().searchBnk = eSearchBnk_->text();
}

void MstDeal_frm::fromRules()
{
    chk_[0]->setChecked(deal().ACU);
    chk_[1]->setChecked(deal().Keihou);
    chk_[2]->setChecked(deal().NoSeikyu);
    sRte_->setText(deal().sRte);
    sNamae_[0]->setText(deal().sNamaeS);
    sNamae_[1]->setText(deal().sNamaeE);
    // Setting the text moves the cursor to the end and drops the selection, so an unchanged text
    // is left alone.
    if (eSearchBnk_->text() != deal().searchBnk) eSearchBnk_->setText(deal().searchBnk);
    // Comes last because it also moves the focus the rules ask for, which should happen once the
    // other controls show their new values.
    MasterScreen::fromRules();
}

bool MstDeal_frm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ebox(B::Haisou) && event->type() == QEvent::FocusIn) {
        // Only this box is copied, not the whole form: the proposal works with the other values as
        // the rules already hold them. The result is written back only if it differs, which spares
        // the cursor and selection.
        deal().box[B::Haisou] = ebox(B::Haisou)->text();
        deal().ProposeHaisou();
        if (ebox(B::Haisou)->text() != deal().box[B::Haisou]) ebox(B::Haisou)->setText(deal().box[B::Haisou]);
    } else if (watched == ebox(B::Namae) && event->type() == QEvent::FocusOut) {
        CopyIfBlank(ebox(B::Namae), ebox(B::Ryaku));
    }
    // Neither branch consumes the event, so the box still gets its normal focus handling.
    return MasterScreen::eventFilter(watched, event);
}

void MstDeal_frm::F6_Click(int index)
{
    Database& db = rules().db();
    switch (index) {
    case 0:
    case 1:
    case 2: {
        // Customers are looked up in their own list form, not in the general one that the layout's
        // table name would serve. The three images share it and differ only in the box that
        // receives the code: 0 the record, 1 the start of the range, 2 its end.
        HelpDeal_frm& list = HelpDeal_frm::Get(db);
        list.init(QStringLiteral("Deal"), QString());
        RunLookup(list, ebox(index == 0 ? B::Code : index == 1 ? B::ListFrom : B::ListTo));
        break;
    }
    case 3: {
        // The general list serves areas here and banks below, so init names the table before each
        // lookup.
        Help_frm& list = Help_frm::Get(db);
        list.init(QStringLiteral("Rte"), QStringLiteral("ALL"));
        RunLookup(list, ebox(B::Rte));
        break;
    }
    case 4: {
        // Only the code: the bank box has no Enter handling.
        Help_frm& list = Help_frm::Get(db);
        list.init(QStringLiteral("Bnk"), QString());
        RunLookup(list, eSearchBnk_, false);
        break;
    }
    default: break;
    }
}

void MstDeal_frm::PrintList()
{
    DealList list(ebox(B::ListFrom)->text(), ebox(B::ListTo)->text(), eSearchBnk_->text());
    // The selection is checked before the printer dialog, so a refused range never gets as far as
    // asking for a printer. A false from either step ends the print without a message from here.
    if (!list.CheckSelection()) return;
    if (!ChooseReportPrinter(this, QStringLiteral("取引先一覧"))) return;
    try {
        list.MakeList(rules().db());
    } catch (const OutputError& e) {
        // The list could not be made (no template, no LibreOffice): say so
        // rather than end as if it had been printed.
        Alert(QStringLiteral("印刷できませんでした。\n%1").arg(e.message()));
    }
}

}  // namespace kavro
