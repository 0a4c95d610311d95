#include "master/GTanka_frm.h"

#include "platform/Database.h"
#include "platform/Twips.h"
#include "shell/ActionError.h"
#include "shell/Dentaku_frm.h"
#include "shell/Dialogs.h"
#include "shell/EntryKeys.h"
#include "shell/ExcelExport.h"
#include "shell/Focus.h"
#include "shell/KanaConvert.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

namespace kavro {

namespace {

// What each of the five boxes takes; the band grid shows the same numbers.
constexpr int kBoxChars = 5;

QLabel* label(QWidget* form, const char* text, int l, int t, int w, int h)
{
    auto* lb = new QLabel(QString::fromUtf8(text), form);
    lb->setGeometry(TwipsRect(l, t, w, h));
    return lb;
}

QPushButton* button(QWidget* form, const char* text, const QString& name, int l, int t, int w, int h)
{
    auto* b = new QPushButton(QString::fromUtf8(text), form);
    b->setObjectName(name);
    b->setGeometry(TwipsRect(l, t, w, h));
    return b;
}

// A grid with one heading row and a grey first column, as the old grids had.
QTableWidget* grid(QWidget* form, const QString& name, int columns, int l, int t, int w, int h)
{
    auto* g = new QTableWidget(0, columns, form);
    g->setObjectName(name);
    g->setGeometry(TwipsRect(l, t, w, h));
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(Px(255));
    g->horizontalHeader()->setMinimumSectionSize(Px(150));
    g->horizontalHeader()->setHighlightSections(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    return g;
}

// The width a column needs to show a number of `chars` characters, as many
// as its box takes, within the cell's margins and the grid line.
int numberColumnWidth(const QTableWidget* g, int chars)
{
    const QFontMetrics fm(g->font());
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, fm.horizontalAdvance(QChar(c)));
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    return chars * digit + 2 * margin + 2;
}

Qt::Alignment cellAlign(bool right) { return (right ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter; }

QTableWidgetItem* cell(const QString& text, bool right, bool fixed)
{
    auto* it = new QTableWidgetItem(text);
    it->setTextAlignment(cellAlign(right));
    if (fixed) it->setBackground(QColor(0xd4, 0xd0, 0xc8));
    return it;
}

}  // namespace

GTanka_frm::GTanka_frm(Database& db, QWidget* parent) : QWidget(parent), rules_(db)
{
    setObjectName(QStringLiteral("GTanka_frm"));
    setWindowTitle(QStringLiteral("価格表"));
    setWindowFlags(Qt::Window);
    // 9 points: the narrow labels of this form ("パターン" in 690 twips) fit only at that size.
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    resize(Px(14010), Px(10485));
    exporter = [](const QString& title, const QString& c1, const QString& c2, QTableWidget* g) { GridToExcel(title, c1, c2, g); };

    label(this, "パターン", 255, 255, 690, 240);
    label(this, "開始使用量", 255, 750, 975, 240);
    label(this, "～終了使用量", 2415, 750, 1260, 240);
    label(this, "基本料", 240, 1125, 975, 240);
    label(this, "単価", 2565, 1140, 975, 240);

    const int boxes[5][4] = {{1095, 195, 510, 360}, {1380, 675, 870, 360}, {3645, 660, 870, 360},
                             {1365, 1065, 915, 360}, {3645, 1065, 870, 360}};
    for (int i = 0; i < 5; ++i) {
        ebox_[i] = new TextBox(this, i, kBoxChars);
        ebox_[i]->setObjectName(QStringLiteral("ebox_%1").arg(i));
        ebox_[i]->setGeometry(TwipsRect(boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3]));
        ebox_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetImeOff(ebox_[i]);
    }

    cmdLeft_ = button(this, "←", QStringLiteral("cmdLeft"), 1725, 180, 525, 375);
    cmdRight_ = button(this, "→", QStringLiteral("cmdRight"), 2400, 180, 525, 375);
    check2_ = new QCheckBox(QStringLiteral("整数部のみ表示"), this);
    check2_->setObjectName(QStringLiteral("Check2"));
    check2_->setGeometry(TwipsRect(4740, 270, 2235, 240));
    check1_ = new QCheckBox(QStringLiteral("追加表示"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setGeometry(TwipsRect(285, 1605, 1125, 240));

    struct Cmd { const char* text; int l, t, w, h; };
    const Cmd cmds[7] = {{"追加", 3510, 1515, 900, 405},   {"表示", 2430, 1515, 900, 405},  {"保存", 3225, 6975, 1050, 435},
                         {"クリア", 2010, 7005, 1050, 435}, {"全表示", 11925, 9810, 1530, 405}, {"Excel", 10095, 9810, 1530, 405},
                         {"クリア", 8310, 9810, 1530, 405}};
    for (int i = 0; i < 7; ++i) {
        command_[i] = button(this, cmds[i].text, QStringLiteral("Command_%1").arg(i), cmds[i].l, cmds[i].t, cmds[i].w, cmds[i].h);
        connect(command_[i], &QPushButton::clicked, this, [this, i] { Command_Click(i); });
    }
    command1_ = button(this, "電卓", QStringLiteral("Command1"), 255, 7020, 900, 375);
    // The chart's three buttons keep the distance of 全表示 from the bottom.
    resize_.keepFromBottom({command_[4], command_[5], command_[6]});

    // "表示" follows the boxes, then "追加"; the other buttons come after.
    setTabIndex(command_[1], 5);
    setTabIndex(command_[0], 6);
    setTabIndex(command_[2], 7);
    setTabIndex(command_[3], 8);
    setTabIndex(command1_, 9);
    setTabIndex(cmdLeft_, 10);
    setTabIndex(cmdRight_, 11);
    setTabIndex(command_[6], 12);
    setTabIndex(command_[5], 13);
    setTabIndex(command_[4], 14);

    listK_ = grid(this, QStringLiteral("ListK"), 6, 180, 2070, 4290, 4665);
    list_ = grid(this, QStringLiteral("List"), 11, 4695, 630, 8925, 9000);

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    keys_->onEnter(ebox_[0], [this](QLineEdit*) { return DispPtn() ? AfterEnter::Next : AfterEnter::Stay; });

    connect(cmdLeft_, &QPushButton::clicked, this, &GTanka_frm::cmdLeft_Click);
    connect(cmdRight_, &QPushButton::clicked, this, &GTanka_frm::cmdRight_Click);
    connect(command1_, &QPushButton::clicked, this, &GTanka_frm::Command1_Click);
    connect(listK_, &QTableWidget::cellClicked, this, &GTanka_frm::ListK_Click);
    // The check boxes act only at the next drawing.
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) { rules_.check1 = on; });
    connect(check2_, &QCheckBox::toggled, this, [this](bool on) { rules_.check2 = on; });
}

GTanka_frm::GTanka_frm() : GTanka_frm(MainDb()) {}

GTanka_frm::~GTanka_frm() = default;

void GTanka_frm::init()
{
    SetListKHeader();
    list_->setColumnCount(11);
    ClrScreen();
}

void GTanka_frm::SetListKHeader()
{
    listK_->setColumnCount(6);
    const QStringList heads = GTankaRules::ListKHeadings();
    const int widths[6] = {500, 500, 500, 1000, 800, 500};
    const bool right[6] = {false, true, true, true, true, false};
    for (int c = 0; c < 6; ++c) {
        auto* h = new QTableWidgetItem(heads[c]);
        h->setTextAlignment(cellAlign(right[c]));
        listK_->setHorizontalHeaderItem(c, h);
        // The band's numbers never end in "…": each column holds what its box allows.
        const int needed = right[c] ? numberColumnWidth(listK_, kBoxChars) : 0;
        listK_->setColumnWidth(c, std::max(Px(widths[c]), needed));
    }
}

void GTanka_frm::toRules()
{
    for (int i = 0; i < 5; ++i) rules_.box[i] = ebox_[i]->text();
    rules_.check1 = check1_->isChecked();
    rules_.check2 = check2_->isChecked();
    rules_.focusBox = -1;
}

void GTanka_frm::fromRules()
{
    for (int i = 0; i < 5; ++i)
        if (ebox_[i]->text() != rules_.box[i]) ebox_[i]->setText(rules_.box[i]);
    check1_->setChecked(rules_.check1);
    check2_->setChecked(rules_.check2);

    // The band grid is small: shown afresh.
    listK_->setRowCount(static_cast<int>(rules_.bands.size()));
    for (int r = 0; r < listK_->rowCount(); ++r) {
        const GTankaRules::BandRow& b = rules_.bands[r];
        const QString texts[6] = {b.mark, b.St, b.Ed, b.Kihon, b.Tanka, QStringLiteral("表示")};
        for (int c = 0; c < 6; ++c) listK_->setItem(r, c, cell(texts[c], c >= 1 && c <= 4, c == 0));
    }

    // The chart only grows between its emptyings: only new rows are added
    // (a whole-number chart may also fill in its last row).
    auto* head0 = new QTableWidgetItem(QString());
    list_->setHorizontalHeaderItem(0, head0);
    list_->setColumnWidth(0, Px(600));
    for (int c = 1; c <= 10; ++c) {
        auto* h = new QTableWidgetItem(rules_.chartHeadings.value(c - 1));
        h->setTextAlignment(cellAlign(true));
        list_->setHorizontalHeaderItem(c, h);
        list_->setColumnWidth(c, Px(800));
    }
    if (shownClears_ != rules_.chartClears) {
        list_->setRowCount(0);
        shownClears_ = rules_.chartClears;
    }
    const int rows = static_cast<int>(rules_.chart.size());
    const int from = std::max(0, list_->rowCount() - 1);
    list_->setUpdatesEnabled(false);
    list_->setRowCount(rows);
    for (int r = from; r < rows; ++r) {
        const GTankaRules::ChartRow& row = rules_.chart[r];
        list_->setItem(r, 0, cell(row.label, false, true));
        for (int k = 0; k < 10; ++k) list_->setItem(r, k + 1, cell(row.cells[k], true, false));
    }
    list_->setUpdatesEnabled(true);

    if (rules_.focusBox >= 0 && rules_.focusBox < 5) SelectText(ebox_[rules_.focusBox]);
}

void GTanka_frm::run(const std::function<void()>& rule)
{
    toRules();
    RunAction(rule);
    fromRules();
}

void GTanka_frm::ClrScreen()
{
    ClearForm(this);
    run([this] { rules_.ClrScreen(); });
}

bool GTanka_frm::DispPtn()
{
    bool ok = false;
    run([this, &ok] { ok = rules_.DispPtn(); });
    return ok;
}

void GTanka_frm::SavePtn()
{
    run([this] { rules_.Save_Click(); });
}

void GTanka_frm::cmdLeft_Click()
{
    run([this] { rules_.cmdLeft_Click(); });
}

void GTanka_frm::cmdRight_Click()
{
    run([this] { rules_.cmdRight_Click(); });
}

void GTanka_frm::Command_Click(int index)
{
    switch (index) {
    case 0: run([this] { rules_.AddBand(); }); break;
    case 1: run([this] { rules_.ShowBoxBand(); }); break;
    case 2: SavePtn(); break;
    case 3: ClrScreen(); break;
    case 4: run([this] { rules_.ShowAllBands(); }); break;
    case 5: {
        toRules();
        if (const auto t = rules_.ExcelList()) exporter(t->title, t->cond1, t->cond2, list_);
        break;
    }
    case 6: run([this] { rules_.ClearChart(); }); break;
    default: break;
    }
}

void GTanka_frm::ListK_Click(int row, int col)
{
    run([this, row, col] { rules_.ListK_Click(row, col); });
}

void GTanka_frm::Command1_Click()
{
    // The calculator is a convenience beside the screen: nothing of it may stop the screen.
    try {
        Dentaku_frm::open();
    } catch (...) {
    }
}

void GTanka_frm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    resize_.take(this, list_);
}

void GTanka_frm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    resize_.apply();
}

}  // namespace kavro
