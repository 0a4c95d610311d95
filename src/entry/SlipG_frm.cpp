#include "entry/SlipG_frm.h"

#include "master/HelpDeal_frm.h"
#include "master/Help_frm.h"
#include "master/LookupImage.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "shell/Dialogs.h"
#include "shell/EntryKeys.h"
#include "shell/ExcelExport.h"
#include "shell/Focus.h"
#include "shell/FormParts.h"
#include "shell/KanaConvert.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace kavro {

namespace {

enum Box { Year, Month, Day, Area, Customer };

// The grid's columns: heading, width in twips, alignment, editable.
struct ColumnDef {
    const char* caption;
    const char* format;
    int width;
    bool left;
    bool editable;
};
const ColumnDef kColumns[SlipGColumns] = {
    {"ｺｰﾄﾞ", "", 1000, false, false},          {"得意先", "", 2000, true, false},
    {"前回検針値", "#,##0.0", 1300, false, true}, {"交換検針値", "#,###.#", 1300, false, true},
    {"交換後の値", "#,###.#", 1300, false, true}, {"今回検針値", "#,##0.0", 1300, false, true},
    {"使用量", "#,##0.0", 1000, false, false},    {"料金", "##,##0", 1400, false, true},
    {"検針日", "##", 1000, false, true},
};

constexpr int kDayEdited = Qt::UserRole + 1;

// 表示 is enabled again on every way out of the showing.
struct Reenable {
    QPushButton* button;
    ~Reenable() { button->setEnabled(true); }
};

}  // namespace

SlipG_frm::SlipG_frm(Database& db, QWidget* parent) : QWidget(parent), db_(db), rules_(db)
{
    setObjectName(QStringLiteral("SlipG_frm"));
    setWindowTitle(QStringLiteral("検針入力"));
    setWindowFlags(Qt::Window);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    resize(Px(12480), Px(8040));
    exporter = [](const QString& title, const QString& c1, const QString& c2, QTableWidget* g) { GridToExcel(title, c1, c2, g); };

    struct BoxDef { int l, w, max; };
    const BoxDef boxes[5] = {{240, 645, 4}, {1200, 390, 2}, {2220, 390, 2}, {3600, 705, 5}, {7380, 825, 5}};
    for (int i = 0; i < 5; ++i) {
        ebox_[i] = EntryBox(this, QStringLiteral("ebox_%1").arg(i), i, boxes[i].max, boxes[i].l, 240, boxes[i].w, 360,
                            Qt::AlignRight);
        SetImeOff(ebox_[i]);
    }
    Caption(this, QStringLiteral("年"), 930, 300, 240, 270);
    Caption(this, QStringLiteral("月分"), 1635, 300, 480, 270);
    Caption(this, QStringLiteral("日"), 2655, 300, 240, 270);
    Caption(this, QStringLiteral("地区"), 3060, 300, 480, 270);
    Caption(this, QStringLiteral("コード"), 6705, 300, 660, 270);
    f6_[0] = new LookupImage(this, 0, false);
    f6_[0]->move(Px(4365), Px(300));
    f6_[1] = new LookupImage(this, 1, false);
    f6_[1]->move(Px(8265), Px(300));
    for (LookupImage* im : f6_) connect(im, &LookupImage::clicked, this, &SlipG_frm::F6_Click);
    sRte_ = ValueLabel(this, 4680, 240, 1905, 360);
    sRte_->setObjectName(QStringLiteral("sRte"));

    command1_ = CommandButton(this, QStringLiteral("表示"), QStringLiteral("Command1"), 8700, 225, 1110, 390, 5);
    connect(command1_, &QPushButton::clicked, this, &SlipG_frm::DispList);

    list_ = ListGrid(this, 240, 780, 11985, 6300, QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectItems);
    list_->horizontalHeader()->setHighlightSections(false);
    setTabIndex(list_, 6);
    connect(list_, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (list_->rowCount() < 1) return;
        list_->setCurrentCell(row, col);
        ShowEditBox();
    });
    // Scrolling takes the cell away from under the box.
    for (QScrollBar* bar : {list_->verticalScrollBar(), list_->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (tBox_->isVisible()) tBox_->hide();
        });

    const struct { const char* text; int l; int tab; } buttons[4] = {
        {"画面クリア", 240, 7}, {"削除", 1680, 8}, {"保存", 10920, 9}, {"Excel", 9480, 10}};
    for (int i = 0; i < 4; ++i) {
        btn_[i] = CommandButton(this, QString::fromUtf8(buttons[i].text), QStringLiteral("Btn_%1").arg(i), buttons[i].l,
                                7260, 1305, 420, buttons[i].tab);
        connect(btn_[i], &QPushButton::clicked, this, [this, i] { Btn_Click(i); });
    }
    resize_.keepFromBottom({btn_[0], btn_[1], btn_[2], btn_[3]});

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    keys_->onEnter(ebox_[Year], [](QLineEdit* b) { return SlipGRules::YearOk(b->text()) ? AfterEnter::Next : AfterEnter::Refuse; });
    keys_->onEnter(ebox_[Month], [](QLineEdit* b) { return SlipGRules::MonthOk(b->text()) ? AfterEnter::Next : AfterEnter::Refuse; });
    keys_->onEnter(ebox_[Day], [](QLineEdit* b) { return SlipGRules::DayOk(b->text()) ? AfterEnter::Next : AfterEnter::Refuse; });
    keys_->onEnter(ebox_[Area], [this](QLineEdit* b) {
        sRte_->setText(rules_.AreaName(b->text()));
        return AfterEnter::Next;
    });
    keys_->onEnter(ebox_[Customer], [this](QLineEdit*) {
        command1_->setFocus(Qt::OtherFocusReason);
        return AfterEnter::Stay;
    });
    ebox_[Area]->installEventFilter(this);

    // The box laid over the current cell: no tab stop, keys of its own.
    tBox_ = new QLineEdit(this);
    tBox_->setObjectName(QStringLiteral("tBox"));
    tBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tBox_->setFocusPolicy(Qt::ClickFocus);
    SetImeOff(tBox_);
    tBox_->hide();

    layout_.LayoutGrid = list_;
    layout_.LayoutOwner = this;
    layout_.FixedHeading = true;
    layout_.Accept = [this](int row, int col, const QString& text) {
        if (col == ColHi) return rules_.DayFits(text);
        const QTableWidgetItem* code = list_->item(row, ColCode);
        const QString refusal = SlipGRules::CellRefusal(row + 1, code ? code->text() : QString(), col, text);
        if (refusal.isEmpty()) return true;
        // The box stays on the cell with what was typed, to be mended.
        Alert(refusal);
        SelectText(tBox_);
        return false;
    };
    layout_.AfterCommit = [this](int row, int col) { afterCommit(row, col); };
}

SlipG_frm::SlipG_frm() : SlipG_frm(MainDb()) {}

void SlipG_frm::init()
{
    InitList();
    rules_.init();
    ClrList();
}

void SlipG_frm::fromexe(std::int16_t year, std::int16_t month, std::int32_t deal)
{
    if (year < 1 || month < 1 || deal < 1) return;
    init();
    ebox_[Year]->setText(QString::number(year));
    ebox_[Month]->setText(QString::number(month));
    ebox_[Customer]->setText(QString::number(deal));
    DispList();
}

void SlipG_frm::InitList()
{
    tBox_->hide();
    list_->setRowCount(0);
    layout_.GridLayoutInit(QStringLiteral("検針"));
    for (const ColumnDef& c : kColumns)
        layout_.GridLayoutAdd({QString::fromUtf8(c.caption), QString::fromUtf8(c.format), static_cast<std::int16_t>(c.width),
                               c.left ? QStringLiteral("L") : QStringLiteral("R"), c.editable, QStringLiteral("T"), 2});
    layout_.GridLayoutApply();
}

void SlipG_frm::ClrList()
{
    tBox_->hide();
    ClearForm(this);
    const SlipGHeader h = rules_.ClrList(Clock::today());
    ebox_[Year]->setText(h.year);
    ebox_[Month]->setText(h.month);
    ebox_[Day]->setText(h.day);
    sRte_->clear();
    command1_->setEnabled(true);
    list_->setRowCount(0);
    SelectText(ebox_[Year]);
}

void SlipG_frm::DispList()
{
    command1_->setEnabled(false);
    Reenable reenable{command1_};
    const SlipGRules::Shown shown = rules_.DispList(ebox_[Year]->text(), ebox_[Month]->text(), ebox_[Day]->text(),
                                                     ebox_[Area]->text(), ebox_[Customer]->text());
    if (shown.outcome == SlipGRules::Outcome::BadYear) {
        command1_->setEnabled(true);
        SelectText(ebox_[Year]);
        return;
    }
    if (shown.outcome == SlipGRules::Outcome::BadMonth) {
        command1_->setEnabled(true);
        SelectText(ebox_[Month]);
        return;
    }
    fillGrid(shown.rows);
    command1_->setEnabled(true);
    if (!shown.notice.isEmpty()) Alert(shown.notice);
    if (list_->rowCount() < 1) return;
    list_->setCurrentCell(0, ColKonkai);
    ShowEditBox();
}

void SlipG_frm::fillGrid(const std::vector<SlipGRow>& rows)
{
    tBox_->hide();
    list_->setUpdatesEnabled(false);
    list_->setRowCount(0);
    list_->setRowCount(static_cast<int>(rows.size()));
    QAbstractItemModel* model = list_->model();
    const bool blocked = model->blockSignals(true);
    for (int r = 0; r < list_->rowCount(); ++r)
        for (int c = 0; c < SlipGColumns; ++c) {
            list_->setItem(r, c, new GridCell(rows[r].cells[c], (kColumns[c].left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter));
        }
    model->blockSignals(blocked);
    list_->setUpdatesEnabled(true);
}

void SlipG_frm::ShowEditBox()
{
    // Placing the box is a convenience: a failure leaves the grid as it is.
    try {
        layout_.GridEditCell();
    } catch (const GridLayoutError&) {
    }
}

bool SlipG_frm::recompute(int row)
{
    const SlipGRules::Priced priced = rules_.Compute(gridRow(row));
    list_->item(row, ColSuu)->setText(priced.suu);
    list_->item(row, ColGaku)->setText(priced.gaku);
    if (priced.message.isEmpty()) return true;
    Alert(priced.message);
    return false;
}

void SlipG_frm::afterCommit(int row, int col)
{
    switch (col) {
    case ColKonkai:
        if (!recompute(row)) {
            list_->setCurrentCell(row, ColGaku);
            ShowEditBox();
        } else if (row >= list_->rowCount() - 1) {
            SelectText(ebox_[Area]);
        } else {
            layout_.GridNextRow();
        }
        return;
    case ColZenkai:
    case ColKoukan:
    case ColKoukanGo:
        recompute(row);
        break;
    case ColHi:
        list_->item(row, ColHi)->setData(kDayEdited, true);
        break;
    default:
        break;
    }
    // The box stays on the cell.
    list_->setCurrentCell(row, col);
    ShowEditBox();
}

SlipGRow SlipG_frm::gridRow(int r) const
{
    SlipGRow row;
    for (int c = 0; c < SlipGColumns; ++c)
        if (const QTableWidgetItem* it = list_->item(r, c)) row.cells[c] = it->text();
    if (const QTableWidgetItem* it = list_->item(r, ColHi)) row.dayEdited = it->data(kDayEdited).toBool();
    return row;
}

std::vector<SlipGRow> SlipG_frm::GridRows() const
{
    std::vector<SlipGRow> rows;
    rows.reserve(static_cast<size_t>(list_->rowCount()));
    for (int r = 0; r < list_->rowCount(); ++r) rows.push_back(gridRow(r));
    return rows;
}

void SlipG_frm::SaveList()
{
    if (rules_.SaveList(ebox_[Year]->text(), ebox_[Month]->text(), ebox_[Day]->text(), GridRows())) ClrList();
}

void SlipG_frm::DeleteList()
{
    if (rules_.DeleteList(ebox_[Year]->text(), ebox_[Month]->text())) ClrList();
}

void SlipG_frm::ExcelList()
{
    if (const auto t = SlipGRules::ExcelList(list_->rowCount(), ebox_[Year]->text(), ebox_[Month]->text(),
                                             ebox_[Day]->text(), ebox_[Area]->text(), sRte_->text()))
        exporter(t->title, t->cond1, t->cond2, list_);
}

void SlipG_frm::Btn_Click(int index)
{
    switch (index) {
    case 0: ClrList(); break;
    case 1: DeleteList(); break;
    case 2: SaveList(); break;
    case 3: ExcelList(); break;
    default: break;
    }
}

void SlipG_frm::F6_Click(int index)
{
    if (index == 0) {
        Help_frm& list = Help_frm::Get(db_);
        list.init(QStringLiteral("Rte"), QStringLiteral("ALL"));
        RunLookup(list, ebox_[Area]);
    } else {
        HelpDeal_frm& list = HelpDeal_frm::Get(db_);
        list.init(QStringLiteral("Deal"), QString());
        RunLookup(list, ebox_[Customer]);
    }
}

bool SlipG_frm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ebox_[Area] && event->type() == QEvent::FocusOut) {
        ApplyInputConversion(ebox_[Area]);  // this filter runs before the box's own
        LimitText(ebox_[Area]);
        if (const auto day = rules_.AreaDay(ebox_[Area]->text())) ebox_[Day]->setText(*day);
    }
    return QWidget::eventFilter(watched, event);
}

void SlipG_frm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    resize_.take(this, list_);
}

void SlipG_frm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    resize_.apply();
}

}  // namespace kavro
