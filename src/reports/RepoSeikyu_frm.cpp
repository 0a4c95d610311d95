/*
 * Builds the billing list screen and passes its box texts to RepoSeikyu, which does the reading,
 * formatting and printing. The constructor creates the widgets and key handling, while init fills
 * in the current month and sets up the grid columns, so it has to run before the first list is
 * shown. Each button goes through Btn_Click to showing, exporting or printing. Export takes the
 * lines already in the grid, whereas printing queries again from the boxes and needs no list on
 * screen.
 */
#include "reports/RepoSeikyu_frm.h"

#include "master/LookupImage.h"
#include "output/OutputError.h"
#include "output/ReportPrinter.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "shell/Dialogs.h"
#include "shell/EntryKeys.h"
#include "shell/ExcelExport.h"
#include "shell/Focus.h"
#include "shell/FormParts.h"
#include "shell/KanaConvert.h"
#include "shell/Lookups.h"
#include "shell/TextBox.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace kavro {

namespace {

// The grey of the names the screen looks up.
const QColor kGrey(0xC0, 0xC0, 0xC0);

}  // namespace

RepoSeikyu_frm::RepoSeikyu_frm(Database& db, QWidget* parent) : QWidget(parent), rules_(db)
{
    setObjectName(QStringLiteral("RepoSeikyu_frm"));
    setWindowTitle(QStringLiteral("請求一覧表"));
    setWindowFlags(Qt::Window);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    resize(Px(16560), Px(8940));
    // Both steps are replaceable members, so printing and export can run without a dialog or a
    // workbook. They must be set before the buttons are used, because PrintList and ListToExcel
    // call them unchecked.
    choosePrinter = [this] { return ChooseReportPrinter(this, QStringLiteral("請求一覧表")); };
    exporter = [](const QString& title, const QString& c1, const QString& c2, QTableWidget* g) { GridToExcel(title, c1, c2, g); };

    struct BoxDef { int l, t, w, tab, max; };
    // Listed in Box order, while the tab numbers follow the layout: year, month, area (2), first
    // customer (3), last customer (4). Keep the rows in Box order, since ebox_ is indexed by it.
    const BoxDef defs[5] = {
        {720, 240, 705, 0, 4}, {1740, 240, 420, 1, 2}, {1020, 1140, 705, 3, 5}, {6060, 1140, 705, 4, 5}, {1020, 690, 705, 2, 5},
    };
    for (int i = 0; i < 5; ++i) {
        ebox_[i] = EntryBox(this, QStringLiteral("ebox_%1").arg(i), defs[i].tab, defs[i].max, defs[i].l, defs[i].t, defs[i].w,
                            330, Qt::AlignRight);
        SetImeOff(ebox_[i]);
    }
    Caption(this, QStringLiteral("対象"), 240, 270, 480, 270);
    Caption(this, QStringLiteral("年"), 1470, 270, 240, 270);
    Caption(this, QStringLiteral("月分"), 2200, 270, 480, 270);
    Caption(this, QStringLiteral("地　区"), 240, 720, 720, 270);
    Caption(this, QStringLiteral("得意先"), 240, 1170, 720, 270);
    Caption(this, QStringLiteral("～"), 5700, 1170, 240, 270);
    // The image number is what F6_Click receives and must keep the meaning RangeLookup gives it: 0
    // first customer, 1 last customer, 2 area. It is not the Box index, where the area is 4.
    const int imageAt[3][2] = {{1770, 1170}, {6810, 1170}, {1770, 720}};
    for (int i = 0; i < 3; ++i) {
        f6_[i] = new LookupImage(this, i);
        f6_[i]->move(Px(imageAt[i][0]), Px(imageAt[i][1]));
        connect(f6_[i], &LookupImage::clicked, this, &RepoSeikyu_frm::F6_Click);
    }
    sRte_ = ValueLabel(this, 2100, 690, 2400, 330, kGrey);
    sRte_->setObjectName(QStringLiteral("sRte"));
    sNamaeS_ = ValueLabel(this, 2100, 1140, 3400, 330, kGrey);
    sNamaeS_->setObjectName(QStringLiteral("sNamaeS"));
    sNamaeE_ = ValueLabel(this, 7140, 1140, 3400, 330, kGrey);
    sNamaeE_->setObjectName(QStringLiteral("sNamaeE"));

    list_ = ListGrid(this, 240, 1680, 16080, 7020, QAbstractItemView::SingleSelection);
    list_->horizontalHeader()->setHighlightSections(false);
    setTabIndex(list_, 8);

    // The position in this table is the index Btn_Click switches on, so reordering the rows would
    // change what the buttons do.
    const struct { const char* text; int l; int tab; } buttons[3] = {{"印刷", 15060, 9}, {"表示", 12420, 17}, {"Excel", 13740, 18}};
    for (int i = 0; i < 3; ++i) {
        btn_[i] = CommandButton(this, QString::fromUtf8(buttons[i].text), QStringLiteral("Btn_%1").arg(i), buttons[i].l, 1110,
                                1260, 420, buttons[i].tab);
        connect(btn_[i], &QPushButton::clicked, this, [this, i] { Btn_Click(i); });
    }
    chkGaku_ = new QCheckBox(QStringLiteral("金額を印刷しない"), this);
    chkGaku_->setObjectName(QStringLiteral("ChkGaku"));
    chkGaku_->setGeometry(TwipsRect(12420, 660, 2700, 330));
    setTabIndex(chkGaku_, 10);

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    // Enter looks the name up before moving on. ExcelConditions later takes the names from these
    // labels, not from the database.
    keys_->onEnter(ebox_[First], [this](QLineEdit* b) {
        sNamaeS_->setText(GetName(rules_.db(), QStringLiteral("Deal"), ToLng(b->text())));
        return AfterEnter::Next;
    });
    keys_->onEnter(ebox_[Last], [this](QLineEdit* b) {
        sNamaeE_->setText(GetName(rules_.db(), QStringLiteral("Deal"), ToLng(b->text())));
        LimitText(b);
        // Enter in the last box leads to 表示. Stay is returned because the focus has already been
        // moved here; Next would ask for another move.
        btn_[1]->setFocus(Qt::OtherFocusReason);
        return AfterEnter::Stay;
    });
    keys_->onEnter(ebox_[Area], [this](QLineEdit* b) {
        sRte_->setText(GetName(rules_.db(), QStringLiteral("Rte"), ToLng(b->text())));
        return AfterEnter::Next;
    });
}

RepoSeikyu_frm::RepoSeikyu_frm() : RepoSeikyu_frm(MainDb()) {}

void RepoSeikyu_frm::init()
{
    ClrScreen();
    SetListHeader();
}

// The year and month are set after ClearForm, which would otherwise empty them again. The grid
// loses its rows but keeps its columns.
void RepoSeikyu_frm::ClrScreen()
{
    // The name labels and the check box keep their state.
    ClearForm(this);
    const QDate today = Clock::today();
    ebox_[Year]->setText(QString::number(today.year()));
    ebox_[Month]->setText(QString::number(today.month()));
    list_->setRowCount(0);
    SelectText(ebox_[Year]);
}

void RepoSeikyu_frm::SetListHeader() { ApplyColumns(list_, RepoSeikyu::Columns()); }

// RepoSeikyuBoxes takes the area third, ahead of the customers, while Box numbers it last. All
// five members are QStrings, so a swapped order would still compile.
RepoSeikyuBoxes RepoSeikyu_frm::boxes() const
{
    return {ebox_[Year]->text(), ebox_[Month]->text(), ebox_[Area]->text(), ebox_[First]->text(), ebox_[Last]->text()};
}

void RepoSeikyu_frm::Btn_Click(int index)
{
    switch (index) {
    case 0: PrintList(); break;
    case 1: ShowList(); break;
    case 2: ListToExcel(); break;
    default: break;
    }
}

void RepoSeikyu_frm::ShowList()
{
    // The old lines go before the query runs. ShowLines clears the grid too, but only after the
    // new lines have been built, so a query that throws would leave the previous list standing.
    list_->setRowCount(0);
    ShowLines(list_, RepoSeikyu::Columns(), rules_.ShowList(boxes()));
}

void RepoSeikyu_frm::ListToExcel()
{
    // Without lines there is nothing to export, and the exporter is not called.
    if (list_->rowCount() < 1) return;
    const auto [c1, c2] = RepoSeikyu::ExcelConditions(boxes(), sRte_->text(), sNamaeS_->text(), sNamaeE_->text());
    exporter(QStringLiteral("請求一覧"), c1, c2, list_);
}

void RepoSeikyu_frm::PrintList()
{
    // A refused printer choice ends here, before anything is read or printed.
    if (!choosePrinter()) return;
    try {
        rules_.PrintOutList(boxes(), chkGaku_->isChecked());
    } catch (const OutputError& e) {
        // Not silent: a list that did not print must not look printed.
        Alert(QStringLiteral("印刷できませんでした。\n%1").arg(e.message()));
    }
}

void RepoSeikyu_frm::F6_Click(int index) { RangeLookup(rules_.db(), index, ebox_[First], ebox_[Last], ebox_[Area]); }

// The base class handles the event first, then the form and grid are handed to resize_ at each
// show. Qt can deliver a resize event before the show event, so apply may be called before take.
void RepoSeikyu_frm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    resize_.take(this, list_);
}

void RepoSeikyu_frm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    resize_.apply();
}

}  // namespace kavro
