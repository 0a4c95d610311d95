#include "reports/SeikyuPrt_frm.h"

#include "master/LookupImage.h"
#include "output/PB.h"
#include "output/ReportPrinter.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "shell/Dates.h"
#include "shell/EntryKeys.h"
#include "shell/ExcelExport.h"
#include "shell/Focus.h"
#include "shell/FormParts.h"
#include "shell/KanaConvert.h"
#include "shell/Lookups.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace kavro {

namespace {

// The grey of the names the screen looks up.
const QColor kGrey(0xC0, 0xC0, 0xC0);

}  // namespace

SeikyuPrt_frm::SeikyuPrt_frm(Database& db, QWidget* parent) : QWidget(parent), rules_(db)
{
    setObjectName(QStringLiteral("SeikyuPrt_frm"));
    setWindowTitle(QStringLiteral("請求書発行"));
    setWindowFlags(Qt::Window);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    resize(Px(14820), Px(8520));
    // Asked once a run, as every report asks; the preview asks nothing here.
    choosePrinter = [this] {
        if (SeikyuLayout == 0) return PreviewMode || PbChoosePrinter(this, QStringLiteral("請求書"));
        return ChooseReportPrinter(this, QStringLiteral("請求書"));
    };
    exporter = [](const QString& title, const QString& c1, const QString& c2, QTableWidget* g) { GridToExcel(title, c1, c2, g); };

    // The boxes: left, top, width, tab position, maximum bytes.
    struct BoxDef { int l, t, w, tab, max; Qt::Alignment align; };
    const BoxDef defs[6] = {
        {720, 240, 705, 0, 4, Qt::AlignRight},    {1740, 240, 420, 1, 2, Qt::AlignRight},
        {4080, 240, 1500, 2, 10, Qt::AlignHCenter}, {1020, 1140, 705, 4, 5, Qt::AlignRight},
        {6060, 1140, 705, 5, 5, Qt::AlignRight},  {1020, 690, 705, 3, 5, Qt::AlignRight},
    };
    for (int i = 0; i < 6; ++i) {
        ebox_[i] = EntryBox(this, QStringLiteral("ebox_%1").arg(i), defs[i].tab, defs[i].max, defs[i].l, defs[i].t, defs[i].w,
                            330, defs[i].align);
        SetImeOff(ebox_[i]);
    }
    Caption(this, QStringLiteral("対象"), 240, 270, 480, 270);
    Caption(this, QStringLiteral("年"), 1470, 270, 240, 270);
    Caption(this, QStringLiteral("月分"), 2200, 270, 480, 270);
    Caption(this, QStringLiteral("作成日"), 3300, 270, 720, 270);
    Caption(this, QStringLiteral("地　区"), 240, 720, 720, 270);
    Caption(this, QStringLiteral("得意先"), 240, 1170, 720, 270);
    Caption(this, QStringLiteral("～"), 5000, 1170, 240, 270);
    Caption(this, QStringLiteral("得意先"), 5300, 1170, 720, 270);
    const int imageAt[3][2] = {{1770, 1170}, {6810, 1170}, {1770, 720}};
    for (int i = 0; i < 3; ++i) {
        f6_[i] = new LookupImage(this, i);
        f6_[i]->move(Px(imageAt[i][0]), Px(imageAt[i][1]));
        connect(f6_[i], &LookupImage::clicked, this, &SeikyuPrt_frm::F6_Click);
    }
    sRte_ = ValueLabel(this, 2100, 690, 2400, 330, kGrey);
    sRte_->setObjectName(QStringLiteral("sRte"));
    sNamaeS_ = ValueLabel(this, 2100, 1140, 2800, 330, kGrey);
    sNamaeS_->setObjectName(QStringLiteral("sNamaeS"));
    sNamaeE_ = ValueLabel(this, 7140, 1140, 2800, 330, kGrey);
    sNamaeE_->setObjectName(QStringLiteral("sNamaeE"));

    btn_ = CommandButton(this, QStringLiteral("印刷"), QStringLiteral("Btn"), 10500, 1620, 1200, 420, 6);
    delBtn_ = CommandButton(this, QStringLiteral("全消"), QStringLiteral("DelBtn"), 240, 1620, 1200, 420, 7);
    command1_ = CommandButton(this, QStringLiteral("全ﾁｪｯｸ"), QStringLiteral("Command1"), 1560, 1620, 1200, 420, 8);
    excelBtn_ = CommandButton(this, QStringLiteral("Excel"), QStringLiteral("ExcelBtn"), 11820, 1620, 1200, 420, 9);
    connect(btn_, &QPushButton::clicked, this, &SeikyuPrt_frm::Btn_Click);
    connect(delBtn_, &QPushButton::clicked, this, &SeikyuPrt_frm::DelBtn_Click);
    connect(command1_, &QPushButton::clicked, this, &SeikyuPrt_frm::Command1_Click);
    connect(excelBtn_, &QPushButton::clicked, this, &SeikyuPrt_frm::ExcelBtn_Click);

    list_ = ListGrid(this, 240, 2160, 14340, 6120, QAbstractItemView::NoSelection);
    list_->horizontalHeader()->setHighlightSections(false);
    setTabIndex(list_, 10);
    connect(list_, &QTableWidget::cellClicked, this, &SeikyuPrt_frm::List_Click);

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    keys_->onEnter(ebox_[Issued], [](QLineEdit* b) {
        // "3/31" or "2011.3.31" become the full form; no date leaves it empty.
        DateToText(TextToDate(b->text()), b);
        return AfterEnter::Next;
    });
    keys_->onEnter(ebox_[First], [this](QLineEdit* b) {
        sNamaeS_->setText(GetDealName(rules_.db(), ToLng(b->text())));
        return AfterEnter::Next;
    });
    keys_->onEnter(ebox_[Last], [this](QLineEdit* b) {
        sNamaeE_->setText(GetDealName(rules_.db(), ToLng(b->text())));
        DispList();
        return AfterEnter::Next;
    });
    keys_->onEnter(ebox_[Area], [this](QLineEdit* b) {
        sRte_->setText(GetName(rules_.db(), QStringLiteral("Rte"), ToLng(b->text())));
        return AfterEnter::Next;
    });
}

SeikyuPrt_frm::SeikyuPrt_frm() : SeikyuPrt_frm(MainDb()) {}

void SeikyuPrt_frm::init()
{
    const QDate today = Clock::today();
    // The year stays western whatever the display mode; the issue date follows it.
    ebox_[Year]->setText(QString::number(today.year()));
    ebox_[Month]->setText(QString::number(today.month()));
    DateToText(today, ebox_[Issued]);
    rules_.grid().Clear();
    list_->setRowCount(0);
    SetGrid();
    SelectText(ebox_[Year]);
}

void SeikyuPrt_frm::SetGrid() { ApplyColumns(list_, SeikyuGrid::Columns()); }

SeikyuPrtBoxes SeikyuPrt_frm::boxes() const
{
    return {ebox_[Year]->text(), ebox_[Month]->text(), ebox_[Issued]->text(),
            ebox_[Area]->text(), ebox_[First]->text(), ebox_[Last]->text()};
}

void SeikyuPrt_frm::DispList()
{
    list_->setRowCount(0);
    SetGrid();
    const SeikyuPrtBoxes b = boxes();
    rules_.grid().DispList(b.year, b.month, b.area, b.first, b.last);
    rules_.db().releaseCache();
    ShowLines(list_, SeikyuGrid::Columns(), rules_.grid().lines());
}

void SeikyuPrt_frm::showMarks()
{
    const auto& lines = rules_.grid().lines();
    for (int r = 0; r < static_cast<int>(lines.size()) && r < list_->rowCount(); ++r)
        SetLineCell(list_, SeikyuGrid::Columns(), r, SeikyuGrid::ColMark, lines[r][SeikyuGrid::ColMark]);
}

void SeikyuPrt_frm::List_Click(int row, int col)
{
    if (rules_.grid().Click(row, col)) showMarks();
}

void SeikyuPrt_frm::Command1_Click()
{
    rules_.grid().CheckAll();
    showMarks();
}

void SeikyuPrt_frm::DelBtn_Click()
{
    rules_.grid().ClearAll();
    showMarks();
}

void SeikyuPrt_frm::Btn_Click() { rules_.Print(boxes(), choosePrinter); }

void SeikyuPrt_frm::ExcelBtn_Click()
{
    if (rules_.grid().lines().empty()) return;
    const SeikyuPrtBoxes b = boxes();
    const auto [c1, c2] = rules_.grid().ExcelConditions(b.area, sRte_->text(), b.first, sNamaeS_->text(), b.last,
                                                        sNamaeE_->text());
    exporter(QStringLiteral("請求書一覧"), c1, c2, list_);
}

void SeikyuPrt_frm::F6_Click(int index) { RangeLookup(rules_.db(), index, ebox_[First], ebox_[Last], ebox_[Area]); }

void SeikyuPrt_frm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    resize_.take(this, list_);
}

void SeikyuPrt_frm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    resize_.apply();
}

}  // namespace kavro
