/*
 * Lays out the consumer ledger window and passes its box texts to two helpers, one that builds and
 * interprets the ledger and one that deletes a month. Enter in the customer box refills the work
 * table and then shows it in the grid; a click in the grid is turned into a target and handed to
 * the matching entry screen. The lower boxes feed the deletions, whose outcome decides whether the
 * ledger is rebuilt or a box is selected for correction. The window itself keeps no ledger data
 * beyond the grid's cells.
 */
#include "reports/RepoDaichou_frm.h"

#include "entry/SlipG_frm.h"
#include "entry/SlipN2_frm.h"
#include "entry/Slip_frm.h"
#include "master/HelpDeal_frm.h"
#include "master/LookupImage.h"
#include "platform/Twips.h"
#include "shell/EntryKeys.h"
#include "shell/ExcelExport.h"
#include "shell/Focus.h"
#include "shell/FormParts.h"
#include "shell/KanaConvert.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace kavro {

namespace {

// Indexes into ebox_, in the order of the box table in the constructor; the two must change
// together.
enum Box { Year, Month, Customer, DelYear, DelMonth };

// Colour 11 of the old 16-colour palette, on the 伝No heading and its swatch.
const QColor kLightCyan(0x00, 0xff, 0xff);

constexpr int kBoxHeight = 360;
constexpr int kGridTop = 1080;
constexpr int kGridHeight = 5400;
// 1080 + 5400 + 240 = 6720 twips, where the row of delete boxes starts. The window height is
// derived from it, so a taller grid moves both.
constexpr int kLowerTop = kGridTop + kGridHeight + 240;

}  // namespace

RepoDaichou_frm::RepoDaichou_frm(Database& db, QWidget* parent)
    : QWidget(parent), db_(db), rules_(db), deletion_(db)
{
    setObjectName(QStringLiteral("RepoDaichou_frm"));
    setWindowTitle(QStringLiteral("消費先台帳"));
    setWindowFlags(Qt::Window);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    resize(Px(13680), Px(kLowerTop + 420 + 300));
    // ListToExcel calls whatever this member holds; the grid export is the default and can be
    // replaced after construction.
    exporter = [](const QString& title, const QString& c1, const QString& c2, QTableWidget* g) { GridToExcel(title, c1, c2, g); };

    // Tab positions keep the design's order: the upper boxes, the grid, the
    // delete boxes, 全削除, 指定得意先削除, Excel.
    struct BoxDef { int left, top, width, tab; };
    // Rows follow the Box enum. Tab position 3 is left out for the grid, which takes it below, and
    // the buttons continue from 6.
    const BoxDef boxes[5] = {{240, 240, 705, 0}, {1305, 240, 450, 1}, {3600, 240, 825, 2},
                             {240, kLowerTop, 705, 4}, {1305, kLowerTop, 450, 5}};
    for (int i = 0; i < 5; ++i) {
        ebox_[i] = EntryBox(this, QStringLiteral("ebox_%1").arg(i), boxes[i].tab, 5, boxes[i].left, boxes[i].top,
                            boxes[i].width, kBoxHeight, Qt::AlignRight);
        SetImeOff(ebox_[i]);
    }
    Caption(this, QStringLiteral("年"), 1005, 240, 240, kBoxHeight);
    Caption(this, QStringLiteral("月以降"), 1815, 240, 720, kBoxHeight);
    Caption(this, QStringLiteral("得意先"), 2880, 240, 660, kBoxHeight, Qt::AlignRight | Qt::AlignVCenter);
    f6_ = new LookupImage(this, 0);
    // The 3 is added after the conversion, so it is in pixels and not in twips.
    f6_->move(Px(4485), Px(240) + 3);
    connect(f6_, &LookupImage::clicked, this, &RepoDaichou_frm::F6_Click);
    sNamae_ = ValueLabel(this, 4860, 240, 4500, kBoxHeight, QColor(0xc0, 0xc0, 0xc0));
    sNamae_->setObjectName(QStringLiteral("sNamae"));
    excelCmd_ = CommandButton(this, QStringLiteral("Excel"), QStringLiteral("excelCmd"), 12240, 210, 1200, 420, 8);
    connect(excelCmd_, &QPushButton::clicked, this, &RepoDaichou_frm::ListToExcel);

    QLabel* swatch = ValueLabel(this, 240, 750, 300, 240, kLightCyan);
    swatch->setObjectName(QStringLiteral("Label1"));
    QLabel* hint = Caption(this, QStringLiteral("伝票Noの項目はクリックすると明細が表示されます"), 600, 720, 6000, 300);
    hint->setObjectName(QStringLiteral("Label2"));

    list_ = ListGrid(this, 240, kGridTop, 13200, kGridHeight, QAbstractItemView::SingleSelection);
    // Single cells are selected rather than rows, as the column of a click matters.
    list_->setSelectionBehavior(QAbstractItemView::SelectItems);
    list_->horizontalHeader()->setHighlightSections(false);
    setTabIndex(list_, 3);
    connect(list_, &QTableWidget::cellClicked, this, &RepoDaichou_frm::List_Click);

    QLabel* yearLabel = Caption(this, QStringLiteral("年"), 1005, kLowerTop, 240, kBoxHeight);
    QLabel* explanation = Caption(this, QStringLiteral("月度の全得意先の情報を全て削除します。"), 1815, kLowerTop, 4500, kBoxHeight);
    explanation->setObjectName(QStringLiteral("Label3"));
    command_ = CommandButton(this, QStringLiteral("全削除"), QStringLiteral("Command"), 6480, kLowerTop - 30, 1200, 420, 6);
    siteiCmd_ = CommandButton(this, QStringLiteral("指定得意先削除"), QStringLiteral("siteiCmd"), 7800, kLowerTop - 30, 1800, 420, 7);
    connect(command_, &QPushButton::clicked, this, &RepoDaichou_frm::Command_Click);
    connect(siteiCmd_, &QPushButton::clicked, this, &RepoDaichou_frm::siteiCmd_Click);
    // The lower part keeps its distance from the bottom edge: the buttons by
    // 全削除, the boxes and the year label by the year box, the explanation.
    resize_.keepFromBottom({command_, siteiCmd_});
    resize_.keepFromBottom({ebox_[DelYear], ebox_[DelMonth], yearLabel});
    resize_.keepFromBottom({explanation});

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    // Enter in the customer box builds the ledger and keeps the focus there;
    // Enter in the year and month boxes only moves on.
    keys_->onEnter(ebox_[Customer], [this](QLineEdit* box) {
        sNamae_->setText(rules_.DealName(box->text()));
        // The order counts: ShowList reads only what MakeTempD has just put into the work table.
        MakeTempD();
        ShowList();
        return AfterEnter::Stay;
    });
    SetListHeader();
}

RepoDaichou_frm::RepoDaichou_frm() : RepoDaichou_frm(MainDb()) {}

// Brings the window back to its empty state, with headings in place and the start year ready for
// typing.
void RepoDaichou_frm::init()
{
    ClrScreen();
    SetListHeader();
}

void RepoDaichou_frm::ClrScreen()
{
    ClearForm(this);
    sNamae_->clear();
    // Removing the rows leaves the columns and their headings in place.
    list_->setRowCount(0);
    SelectText(ebox_[Year]);
}

void RepoDaichou_frm::SetListHeader()
{
    // Must come first: the hiding and the heading colour below need the columns, and
    // horizontalHeaderItem returns null for a column without a heading item.
    ApplyColumns(list_, RepoDaichouRules::Columns());
    // The kind column is one twip wide in the design: out of sight, and left
    // out of the export.
    list_->setColumnHidden(LedKind, true);
    list_->horizontalHeaderItem(LedDno)->setBackground(kLightCyan);
}

void RepoDaichou_frm::MakeTempD()
{
    rules_.MakeTempD(ebox_[Customer]->text(), ebox_[Year]->text(), ebox_[Month]->text());
}

void RepoDaichou_frm::ShowList()
{
    // The opening balance is worked out from the box texts read here, so they should be those
    // MakeTempD was given.
    ShowLines(list_, RepoDaichouRules::Columns(),
              rules_.ShowList(ebox_[Customer]->text(), ebox_[Year]->text(), ebox_[Month]->text()));
}

void RepoDaichou_frm::List_Click(int row, int column)
{
    // An index outside the grid is dropped before any cell is read.
    if (row < 0 || row >= list_->rowCount()) return;
    QStringList cells;
    // Hidden columns are copied too, since the rules need the kind cell. A cell without an item
    // counts as empty, which keeps the row at its full length.
    for (int c = 0; c < LedgerColumns; ++c) cells << (list_->item(row, c) ? list_->item(row, c)->text() : QString());
    const LedgerTarget t = rules_.List_Click(cells, column);
    switch (t.screen) {
    case LedgerTarget::Screen::Readings:
        // The screens are reached through callables that may be unset or may return null; in both
        // cases the click does nothing. The same holds for sales and receipts.
        if (readingsScreen)
            if (SlipG_frm* s = readingsScreen()) s->fromexe(t.year, t.month, t.deal);
        break;
    case LedgerTarget::Screen::Sales:
        if (salesScreen)
            if (Slip_frm* s = salesScreen()) s->fromexe(t.dno);
        break;
    case LedgerTarget::Screen::Receipts:
        if (receiptsScreen)
            if (SlipN2_frm* s = receiptsScreen()) s->fromexe(t.dno);
        break;
    case LedgerTarget::Screen::None:
        break;
    }
}

void RepoDaichou_frm::ListToExcel()
{
    // Without rows there is no ledger to export.
    if (list_->rowCount() < 1) return;
    // With customer 12, year 2011 and month 4 in the boxes, the two captions read "12 : " plus the
    // name shown, and "2011/4以降".
    exporter(QStringLiteral("消費先台帳"), ebox_[Customer]->text() + QStringLiteral(" : ") + sNamae_->text(),
             ebox_[Year]->text() + u'/' + ebox_[Month]->text() + QStringLiteral("以降"), list_);
}

void RepoDaichou_frm::F6_Click(int)
{
    HelpDeal_frm& list = HelpDeal_frm::Get(db_);
    list.init(QStringLiteral("Deal"), QString());
    // The lookup is tied to the customer box, the same box that Enter reads to build the ledger.
    RunLookup(list, ebox_[Customer]);
}

void RepoDaichou_frm::Command_Click()
{
    afterDeletion(deletion_.DeleteAll(ebox_[DelYear]->text(), ebox_[DelMonth]->text()));
}

void RepoDaichou_frm::siteiCmd_Click()
{
    // The lower part has no customer box of its own: the code comes from the upper one as it
    // stands now, not from the ledger last shown.
    afterDeletion(deletion_.DeleteCustomer(ebox_[DelYear]->text(), ebox_[DelMonth]->text(), ebox_[Customer]->text()));
}

void RepoDaichou_frm::afterDeletion(MonthDeletion::Outcome outcome)
{
    switch (outcome) {
    case MonthDeletion::Outcome::Deleted:
        // Clearing the two boxes means a further deletion needs its month typed again. The upper
        // boxes stay, because the rebuild that follows reads them.
        ebox_[DelYear]->clear();
        ebox_[DelMonth]->clear();
        // The work table still holds copies of the deleted rows, so it must be refilled before the
        // grid is shown again.
        MakeTempD();
        ShowList();
        break;
    case MonthDeletion::Outcome::BadYear:
        // The message has already been given by the deletion; what is left is to select the faulty
        // text for retyping.
        SelectText(ebox_[DelYear]);
        break;
    case MonthDeletion::Outcome::BadMonth:
        SelectText(ebox_[DelMonth]);
        break;
    case MonthDeletion::Outcome::Declined:
    // Nothing has changed in these cases, so the boxes and the grid stay as they are.
    case MonthDeletion::Outcome::NotAsked:
        break;
    }
}

void RepoDaichou_frm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Runs on every show, not just the first, with the grid handed over along with the window.
    resize_.take(this, list_);
}

void RepoDaichou_frm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Qt delivers a pending resize event before the show event, so this can be called before
    // showEvent has run `take`.
    resize_.apply();
}

}  // namespace kavro
