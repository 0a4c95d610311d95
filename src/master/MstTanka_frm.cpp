/*
 * Shows and edits a price table whose contents live in TankaRules; the grid is only a picture of
 * rules_.cells and cannot be typed into. A price enters through the boxes: Enter in the third one
 * hands the three texts to the rules, which set the cell, and fromRules redraws. Buttons and radio
 * buttons take the same path of toRules, rule, fromRules, except the Excel export, which only
 * reads. OpenPriceTable keeps at most one such form and clears it at each call.
 */
#include "master/MstTanka_frm.h"

#include "output/ReportPrinter.h"
#include "platform/Twips.h"
#include "shell/EntryKeys.h"
#include "shell/ExcelExport.h"
#include "shell/Focus.h"
#include "shell/KanaConvert.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace kavro {

MstTanka_frm::MstTanka_frm(Database& db, QWidget* parent) : QWidget(parent), rules_(db)
{
    setObjectName(QStringLiteral("MstTanka_frm"));
    setWindowTitle(QStringLiteral("価格表"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    setFixedSize(Px(9795), Px(9495));

    auto label = [this](const QString& text, int l, int t, int w, int h) {
        auto* lb = new QLabel(text, this);
        lb->setGeometry(TwipsRect(l, t, w, h + 60));
    };
    label(QStringLiteral("パターン"), 780, 247, 780, 240);
    label(QStringLiteral("容量"), 6240, 255, 480, 210);
    label(QStringLiteral("単価"), 7755, 262, 480, 210);

    const struct { int l, t, w, h, tab, bytes; } boxes[3] = {
        {1650, 217, 510, 360, 0, 5}, {6765, 217, 900, 360, 1, 5}, {8250, 217, 990, 360, 2, 5}};
    for (int i = 0; i < 3; ++i) {
        ebox_[i] = new TextBox(this, boxes[i].tab, boxes[i].bytes);
        ebox_[i]->setObjectName(QStringLiteral("ebox_%1").arg(i));
        ebox_[i]->setGeometry(TwipsRect(boxes[i].l, boxes[i].t, boxes[i].w, boxes[i].h));
        ebox_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetImeOff(ebox_[i]);
    }

    auto* group = new QButtonGroup(this);
    const struct { const char16_t* text; int l, t, tab; } opts[2] = {{u"法人向け", 2415, 195, 7}, {u"個人向け", 3810, 210, 8}};
    for (int i = 0; i < 2; ++i) {
        opt_[i] = new QRadioButton(QString::fromUtf16(opts[i].text), this);
        opt_[i]->setObjectName(QStringLiteral("Opt_%1").arg(i));
        opt_[i]->setGeometry(TwipsRect(opts[i].l, opts[i].t, 1500, 375));
        setTabIndex(opt_[i], opts[i].tab);
        group->addButton(opt_[i], i);
    }
    // Checked before the signal is connected. idClicked reports clicks and not setChecked, so
    // fromRules can set the buttons later without starting Opt_Click again.
    opt_[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &MstTanka_frm::Opt_Click);

    list_ = new QTableWidget(this);
    list_->setObjectName(QStringLiteral("List"));
    list_->setGeometry(TwipsRect(330, 645, 9120, 8100));
    // Column 0 holds the row heads and columns 1 to 10 the prices, so price column c of the rules
    // is grid column c + 1.
    list_->setColumnCount(11);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(Px(240));
    list_->horizontalHeader()->setFixedHeight(Px(240) + 2);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setColumnWidth(0, Px(600));
    for (int c = 1; c <= 10; ++c) list_->setColumnWidth(c, Px(800));
    setTabIndex(list_, 6);

    // The order gives the index that Btn_Click switches on; position and tab are independent of
    // it, so 印刷 is index 3 but tab 5.
    const struct { const char16_t* text; int l, t, w, tab; } btns[5] = {
        {u"画面クリア", 1755, 9030, 1125, 3}, {u"削除", 3345, 9030, 1125, 12}, {u"保存", 7755, 9030, 1200, 11},
        {u"印刷", 6360, 9030, 1200, 5},       {u"Excel", 4935, 9045, 1200, 13}};
    for (int i = 0; i < 5; ++i) {
        btn_[i] = new QPushButton(QString::fromUtf16(btns[i].text), this);
        btn_[i]->setObjectName(QStringLiteral("Btn_%1").arg(i));
        btn_[i]->setGeometry(TwipsRect(btns[i].l, btns[i].t, btns[i].w, 345));
        setTabIndex(btn_[i], btns[i].tab);
        connect(btn_[i], &QPushButton::clicked, this, [this, i] { Btn_Click(i); });
    }

    keys_ = new EntryKeys(this);
    // Follows the creation of the controls, so that they exist when the key handling is attached.
    keys_->attachAll();
    keys_->onEnter(ebox_[0], [this](QLineEdit*) {
        toRules();
        rules_.DispPtn();
        fromRules();
        return AfterEnter::Next;
    });
    // The rules name the next box in focusBox and fromRules goes there; Stay keeps the Enter
    // handling from then moving on to another control.
    keys_->onEnter(ebox_[2], [this](QLineEdit*) {
        toRules();
        rules_.SetCell();
        fromRules();
        return AfterEnter::Stay;  // back in the capacity box for the next one
    });
    showGrid();
}

MstTanka_frm::MstTanka_frm() : MstTanka_frm(MainDb()) {}

void MstTanka_frm::init()
{
    opt_[0]->setChecked(true);
    ClrScreen();
}

void MstTanka_frm::toRules()
{
    // The kind is not copied here: it lives in the rules, and fromRules sets the radio buttons
    // from it.
    for (int i = 0; i < 3; ++i) rules_.box[i] = ebox_[i]->text();
    // Drops the focus wish of an earlier action; unless the coming rule sets a new one, fromRules
    // leaves the focus where it is.
    rules_.focusBox = -1;
}

void MstTanka_frm::fromRules()
{
    for (int i = 0; i < 3; ++i)
        if (ebox_[i]->text() != rules_.box[i]) ebox_[i]->setText(rules_.box[i]);
    opt_[rules_.kind == TankaRules::Private ? 1 : 0]->setChecked(true);
    showGrid();
    // Comes after the texts are set, since setting a text would undo the selection.
    if (rules_.focusBox >= 0 && rules_.focusBox < 3) SelectText(ebox_[rules_.focusBox]);
}

void MstTanka_frm::showGrid()
{
    const int kind = rules_.kind;
    const int rows = static_cast<int>(rules_.cells.size());
    // Items are rebuilt only when the kind or the number of rows changes; otherwise just the
    // differing texts are replaced below.
    if (shownKind_ != kind || list_->rowCount() != rows) {
        // The heads of the kind; the price cells are filled below.
        list_->setRowCount(0);
        // Going through zero rows deletes the old items. The table owns the new ones, and every
        // cell gets one, so item() below does not return null.
        list_->setRowCount(rows);
        QTableWidgetItem* corner = new QTableWidgetItem(QString());
        list_->setHorizontalHeaderItem(0, corner);
        for (int c = 0; c < 10; ++c) list_->setHorizontalHeaderItem(c + 1, new QTableWidgetItem(TankaRules::ColumnHead(kind, c)));
        for (int r = 0; r < rows; ++r) {
            auto* head = new QTableWidgetItem(TankaRules::RowHead(kind, r));
            head->setTextAlignment(Qt::AlignCenter);
            head->setBackground(palette().button());
            // Enabled but not selectable, so a row head cannot be picked like a price.
            head->setFlags(Qt::ItemIsEnabled);
            list_->setItem(r, 0, head);
            for (int c = 1; c <= 10; ++c) {
                auto* cell = new QTableWidgetItem;
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                list_->setItem(r, c, cell);
            }
        }
        shownKind_ = kind;
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 10; ++c) {
            // The shift by one skips the head column: cells[2][3] appears in row 2, column 4.
            QTableWidgetItem* it = list_->item(r, c + 1);
            if (it->text() != rules_.cells[r][c]) it->setText(rules_.cells[r][c]);
        }
}

void MstTanka_frm::ClrScreen()
{
    ClearForm(this);
    // The controls are cleared first, so the rules start their own clearing from the emptied
    // boxes.
    toRules();
    rules_.ClrScreen();
    fromRules();
}

void MstTanka_frm::Opt_Click(int index)
{
    toRules();
    rules_.Opt_Click(index);
    fromRules();
}

void MstTanka_frm::ExcelGrid()
{
    if (list_->rowCount() == 0) return;
    // Title and conditions come from the rules, so they need the current box texts; the prices are
    // taken from the grid itself. The method is public and so copies for itself, even though
    // Btn_Click has just done so.
    toRules();
    GridToExcel(rules_.ExcelTitle(), rules_.ExcelCond1(), rules_.ExcelCond2(), list_);
}

void MstTanka_frm::Btn_Click(int index)
{
    toRules();
    switch (index) {
    case 0: rules_.ClrScreen(); break;
    case 1: rules_.Delete(); break;
    case 2: rules_.Save(); break;
    // The dialog goes in as a callback: the rules decide whether and when to ask for a printer,
    // and this form provides the parent window.
    case 3: rules_.Print([this] { return ChooseReportPrinter(this, QStringLiteral("価格表")); }); break;
    // Returns without fromRules because the export changes nothing that the form shows.
    case 4: ExcelGrid(); return;
    default: return;
    }
    fromRules();
}

MstTanka_frm* OpenPriceTable()
{
    // The form deletes itself on close and QPointer then turns null, so the next call builds a new
    // one. While it is still open the same form is reused, but init clears it, and entries not yet
    // saved are lost.
    static QPointer<MstTanka_frm> form;
    if (!form) {
        form = new MstTanka_frm;
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->show();
    form->init();
    form->raise();
    form->activateWindow();
    return form;
}

}  // namespace kavro
