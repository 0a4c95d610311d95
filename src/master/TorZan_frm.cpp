#include "master/TorZan_frm.h"

#include "master/HelpDeal_frm.h"
#include "master/Help_frm.h"
#include "master/LookupImage.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/FormParts.h"
#include "shell/KanaConvert.h"
#include "shell/Lookups.h"
#include "shell/TextBox.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>

namespace kavro {

namespace {

QLabel* NameLabel(QWidget* parent, int l, int t, int w, int h)
{
    return ValueLabel(parent, l, t, w, h, Qt::white);
}

constexpr int kAmountColumn = 3;

}  // namespace

TorZan_frm::TorZan_frm(Database& db, QWidget* parent) : QWidget(parent), db_(db), rules_(db)
{
    setObjectName(QStringLiteral("TorZan_frm"));
    setWindowTitle(QStringLiteral("得意先残設定"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    resize(Px(9210), Px(6825));

    Caption(this, QStringLiteral("初期残設定年月"), 525, 285, 1380, 270);
    const struct { int l, t, w, h, tab, max; } boxes[4] = {
        {2025, 255, 645, 360, 0, 4}, {2985, 255, 390, 360, 1, 2}, {2025, 660, 900, 330, 2, 5}, {2025, 1080, 900, 330, 3, 5}};
    for (int i = 0; i < 4; ++i) {
        ebox_[i] = EntryBox(this, QStringLiteral("ebox_%1").arg(i), boxes[i].tab, boxes[i].max, boxes[i].l, boxes[i].t,
                            boxes[i].w, boxes[i].h, Qt::AlignRight);
        SetImeOff(ebox_[i]);
    }
    Caption(this, QStringLiteral("年"), 2760, 330, 165, 180 + 60);
    Caption(this, QStringLiteral("月度"), 3420, 315, 405, 180 + 60);
    Caption(this, QStringLiteral("地　区"), 915, 705, 855, 270);
    Caption(this, QStringLiteral("コード"), 915, 1125, 855, 270);
    f6_[0] = new LookupImage(this, 0);
    f6_[0]->move(Px(3090), Px(705));
    f6_[1] = new LookupImage(this, 1);
    f6_[1]->move(Px(3090), Px(1140));
    for (LookupImage* im : f6_) connect(im, &LookupImage::clicked, this, &TorZan_frm::F6_Click);
    sRte_ = NameLabel(this, 3420, 660, 1620, 345);
    sNamae_ = NameLabel(this, 3435, 1080, 3180, 345);

    btnShow_ = new QPushButton(QStringLiteral("表示"), this);
    btnShow_->setGeometry(TwipsRect(7605, 1095, 1110, 300 + 60));
    setTabIndex(btnShow_, 4);
    connect(btnShow_, &QPushButton::clicked, this, &TorZan_frm::ShowList);

    list_ = ListGrid(this, 195, 1485, 8775, 4740, QAbstractItemView::NoSelection);
    setTabIndex(list_, 5);
    connect(list_, &QTableWidget::cellClicked, this, [this](int, int col) {
        if (list_->rowCount() > 0 && col == kAmountColumn) ShowEditBox();
    });
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (tBox_->isVisible()) ShowEditBox();
    });

    message_ = new QLabel(this);
    message_->setGeometry(TwipsRect(570, 6345, 4200, 330));
    btnClear_ = new QPushButton(QStringLiteral("画面ｸﾘｱ"), this);
    btnClear_->setGeometry(TwipsRect(5745, 6360, 1215, 300 + 60));
    setTabIndex(btnClear_, 6);
    connect(btnClear_, &QPushButton::clicked, this, &TorZan_frm::ClrScreen);
    btnSave_ = new QPushButton(QStringLiteral("保存"), this);
    btnSave_->setGeometry(TwipsRect(7095, 6345, 1335, 300 + 60));
    setTabIndex(btnSave_, 7);
    connect(btnSave_, &QPushButton::clicked, this, &TorZan_frm::SaveZan);
    // Both buttons take the distance of 保存 from the bottom; the message its own.
    resize_.keepFromBottom({btnSave_, btnClear_});
    resize_.keepFromBottom({message_});

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    keys_->onEnter(ebox_[0], [this](QLineEdit* b) {
        if (NumVal(b->text()) != 0) return AfterEnter::Next;
        SelectText(b);
        return AfterEnter::Stay;
    });
    keys_->onEnter(ebox_[1], [this](QLineEdit* b) {
        const double m = NumVal(b->text());
        if (m >= 1 && m <= 12) return AfterEnter::Next;
        SelectText(b);
        return AfterEnter::Stay;
    });
    keys_->onEnter(ebox_[2], [this](QLineEdit* b) {
        if (const std::int32_t code = ToLng(b->text())) sRte_->setText(GetName(db_, QStringLiteral("Rte"), code));
        return AfterEnter::Next;
    });
    keys_->onEnter(ebox_[3], [this](QLineEdit* b) {
        if (const std::int32_t code = ToLng(b->text())) {
            sNamae_->setText(GetName(db_, QStringLiteral("Deal"), code));
            if (sNamae_->text().isEmpty()) {
                SelectText(b);
                return AfterEnter::Stay;
            }
        }
        return AfterEnter::Next;
    });

    // The edit box over the amount cell has its own keys, not the boxes'.
    tBox_ = new QLineEdit(this);
    tBox_->setObjectName(QStringLiteral("tBox"));
    tBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTabIndex(tBox_, 8);
    SetImeOff(tBox_);
    QFont f = tBox_->font();
    f.setPointSize(11);
    tBox_->setFont(f);
    tBox_->hide();
    tBox_->installEventFilter(this);

    // The form's own keys, before any control sees them.
    auto shortcut = [this](QKeySequence key, auto action) {
        auto* s = new QShortcut(key, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::Key_F10), [this] { SaveZan(); });
    shortcut(QKeySequence(Qt::Key_F1), [this] { ClrScreen(); });
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

TorZan_frm::TorZan_frm() : TorZan_frm(MainDb()) {}

void TorZan_frm::init()
{
    list_->setRowCount(0);
    SetListHeader();
    opened_ = Clock::today();
    ClrScreen();
}

void TorZan_frm::SetListHeader()
{
    list_->setColumnCount(4);
    list_->setHorizontalHeaderLabels({QStringLiteral("ｺｰﾄﾞ"), QStringLiteral("得意先名"), QStringLiteral("年月"), QStringLiteral("繰越金額")});
    const int widths[4] = {800, 3000, 1000, 1500};
    for (int c = 0; c < 4; ++c) list_->setColumnWidth(c, Px(widths[c]));
}

void TorZan_frm::ClrScreen()
{
    tBox_->hide();
    ClearForm(this);
    sRte_->clear();
    sNamae_->clear();
    ebox_[0]->setText(QString::number(opened_.year()));
    ebox_[1]->setText(QString::number(opened_.month()));
    list_->setRowCount(0);
    SetListHeader();
    SelectText(ebox_[0]);
}

void TorZan_frm::ShowList()
{
    const auto rows = rules_.ShowList(ebox_[0]->text(), ebox_[1]->text(), ebox_[2]->text(), ebox_[3]->text());
    if (rows) {
        tBox_->hide();
        list_->setRowCount(0);
        SetListHeader();
        list_->setRowCount(static_cast<int>(std::min<size_t>(rows->size(), 32767)));
        const Qt::Alignment align[4] = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        for (int r = 0; r < list_->rowCount(); ++r) {
            const ZanRow& z = (*rows)[r];
            const QString cells[4] = {QString::number(z.code), z.name, z.month, z.amount};
            for (int c = 0; c < 4; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                item->setTextAlignment(align[c] | Qt::AlignVCenter);
                list_->setItem(r, c, item);
            }
        }
    }
    StartEdit();
}

void TorZan_frm::StartEdit()
{
    if (list_->rowCount() < 1) return;
    list_->setCurrentCell(0, kAmountColumn);
    ShowEditBox();
}

void TorZan_frm::ShowEditBox()
{
    const int row = list_->currentRow();
    if (row < 0 || list_->currentColumn() != kAmountColumn) return;
    list_->scrollToItem(list_->item(row, kAmountColumn));
    const QRect cell = list_->visualItemRect(list_->item(row, kAmountColumn));
    const QPoint topLeft = list_->viewport()->mapTo(this, cell.topLeft());
    tBox_->setGeometry(QRect(topLeft, cell.size()));
    tBox_->setText(list_->item(row, kAmountColumn)->text());
    tBox_->show();
    tBox_->raise();
    tBox_->setFocus(Qt::OtherFocusReason);
    tBox_->selectAll();
}

void TorZan_frm::moveEdit(int row)
{
    list_->setCurrentCell(row, kAmountColumn);
    ShowEditBox();
}

bool TorZan_frm::tBoxKey(int key)
{
    const int row = list_->currentRow();
    const int last = list_->rowCount() - 1;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (list_->currentColumn() != kAmountColumn || row < 0) return true;
        // Only Enter puts the typed amount into the grid, full-width digits
        // turned into ASCII first (this filter sees the key before the box's own).
        ApplyInputConversion(tBox_);
        list_->item(row, kAmountColumn)->setText(tBox_->text());
        if (row >= last) {
            tBox_->hide();
            btnSave_->setFocus(Qt::OtherFocusReason);
        } else {
            moveEdit(row + 1);
        }
        return true;
    case Qt::Key_Down:
        if (row >= 0 && row < last) moveEdit(row + 1);
        return true;
    case Qt::Key_Up:
        if (row > 0 && row <= last) moveEdit(row - 1);
        return true;
    default: return false;
    }
}

bool TorZan_frm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tBox_) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (tBoxKey(k->key())) return true;
        } else if (event->type() == QEvent::FocusOut) {
            tBox_->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::vector<ZanRow> TorZan_frm::GridRows() const
{
    std::vector<ZanRow> rows;
    for (int r = 0; r < list_->rowCount(); ++r) {
        ZanRow z;
        z.code = ToLng(list_->item(r, 0)->text());
        z.name = list_->item(r, 1)->text();
        z.month = list_->item(r, 2)->text();
        z.amount = list_->item(r, kAmountColumn)->text();
        rows.push_back(std::move(z));
    }
    return rows;
}

void TorZan_frm::SaveZan()
{
    if (list_->rowCount() < 1) {
        ClrScreen();
        return;
    }
    // A refused month or amount keeps the screen so that it can be mended.
    if (!rules_.SaveZan(ebox_[0]->text(), ebox_[1]->text(), GridRows())) return;
    ClrScreen();
}

void TorZan_frm::F6_Click(int index)
{
    if (index == 0) {
        Help_frm& list = Help_frm::Get(db_);
        list.init(QStringLiteral("Rte"), QStringLiteral("ALL"));
        RunLookup(list, ebox_[2]);
    } else {
        HelpDeal_frm& list = HelpDeal_frm::Get(db_);
        list.init(QStringLiteral("Deal"), QString());
        RunLookup(list, ebox_[3]);
    }
}

void TorZan_frm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    resize_.take(this, list_);
}

void TorZan_frm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (!resize_.taken()) return;
    resize_.apply();
    if (tBox_->isVisible()) ShowEditBox();
}

}  // namespace kavro
