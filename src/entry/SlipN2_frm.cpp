#include "entry/SlipN2_frm.h"

#include "master/HelpDeal_frm.h"
#include "master/HelpN_frm.h"
#include "master/LookupImage.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "shell/Dialogs.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/FormParts.h"
#include "shell/KanaConvert.h"
#include "shell/TextBox.h"
#include "shell/Utility.h"
#include "shell/comboSetting.h"
#include "shell/dbAccess.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace kavro {

namespace {

using R = SlipN2Rules;

QLabel* FilledLabel(QWidget* parent, const QString& name, int l, int t, int w, int h)
{
    QLabel* label = ValueLabel(parent, l, t, w, h, QColor(0xc0, 0xc0, 0xc0));
    label->setObjectName(name);
    return label;
}

constexpr int kBoxHeight = 345;
constexpr int kLineTop = 1980;
constexpr int kLineStep = 420;
constexpr int kRight = 7500;  // left edge of the receivables half

}  // namespace

SlipN2_frm::SlipN2_frm(Database& db, QWidget* parent) : QWidget(parent), db_(db), rules_(db)
{
    setObjectName(QStringLiteral("SlipN2_frm"));
    setWindowTitle(QStringLiteral("入金入力"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    setFixedSize(Px(kRight + 7560), Px(5520));

    auto makeBox = [this](const QString& name, int tab, int maxBytes, int l, int t, int w, Qt::Alignment a) {
        return EntryBox(this, name, tab, maxBytes, l, t, w, kBoxHeight, a);
    };
    auto button = [this](int index, const QString& caption, int tab, int l, int t, int w) {
        btn_[index] = CommandButton(this, caption, QStringLiteral("Btn_%1").arg(index), l, t, w, 420, tab);
        connect(btn_[index], &QPushButton::clicked, this, [this, index] { Btn_Click(index); });
    };

    // Number with its lookup and ← →; customer with its lookup and name; date.
    Caption(this, QStringLiteral("伝票番号"), 240, 240, 900, kBoxHeight);
    ebox_[R::Number] = makeBox(QStringLiteral("ebox_0"), 0, 5, 1200, 240, 900, Qt::AlignRight);
    f6_[1] = new LookupImage(this, 1);
    f6_[1]->move(Px(2160), Px(240) + 3);
    cmdLeft_ = CommandButton(this, QStringLiteral("←"), QStringLiteral("cmdLeft"), 2520, 210, 450, 405, 25);
    cmdRight_ = CommandButton(this, QStringLiteral("→"), QStringLiteral("cmdRight"), 2985, 210, 450, 405, 26);
    Caption(this, QStringLiteral("得意先"), 240, 720, 900, kBoxHeight);
    ebox_[R::Customer] = makeBox(QStringLiteral("ebox_1"), 1, 5, 1200, 720, 900, Qt::AlignRight);
    f6_[0] = new LookupImage(this, 0);
    f6_[0]->move(Px(2160), Px(720) + 3);
    sNamae_ = FilledLabel(this, QStringLiteral("sNamae"), 2520, 720, 4620, kBoxHeight);
    Caption(this, QStringLiteral("入金日"), 240, 1200, 900, kBoxHeight);
    ebox_[R::Date] = makeBox(QStringLiteral("ebox_2"), 2, 10, 1200, 1200, 1500, Qt::AlignHCenter);
    for (LookupImage* im : f6_) connect(im, &LookupImage::clicked, this, &SlipN2_frm::F6_Click);

    // The five lines: number, kind, amount, text.
    Caption(this, QStringLiteral("金額"), 2160, 1680, 1500, 300, Qt::AlignCenter);
    Caption(this, QStringLiteral("摘　　　　　要"), 3780, 1680, 3360, 300, Qt::AlignCenter);
    for (int i = 0; i < R::Lines; ++i) {
        const int top = kLineTop + i * kLineStep;
        auto* no = Caption(this, QString::number(i + 1), 240, top, 240, kBoxHeight, Qt::AlignCenter);
        no->setObjectName(QStringLiteral("Label1_%1").arg(i));
        dKubun_[i] = new QComboBox(this);
        dKubun_[i]->setObjectName(QStringLiteral("dKubun_%1").arg(i));
        dKubun_[i]->setGeometry(TwipsRect(540, top, 1500, kBoxHeight));
        dKubun_[i]->setEditable(false);
        setTabIndex(dKubun_[i], 3 + 3 * i);
        dKubun_[i]->installEventFilter(this);
        eGaku_[i] = makeBox(QStringLiteral("eGaku_%1").arg(i), 4 + 3 * i, 0, 2160, top, 1500, Qt::AlignRight);
        eNaiyo_[i] = makeBox(QStringLiteral("eNaiyo_%1").arg(i), 5 + 3 * i, 50, 3780, top, 3360, Qt::AlignLeft);
    }
    for (int i : {R::Number, R::Customer, R::Date}) SetImeOff(ebox_[i]);
    for (TextBox* b : eGaku_) SetImeOff(b);
    const int totalTop = kLineTop + R::Lines * kLineStep + 60;
    Caption(this, QStringLiteral("合計"), 1500, totalTop, 600, kBoxHeight, Qt::AlignRight | Qt::AlignVCenter);
    sTotal_ = FilledLabel(this, QStringLiteral("sTotal"), 2160, totalTop, 1500, kBoxHeight);
    sTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const int buttonTop = totalTop + 540;
    button(0, QStringLiteral("画面クリア"), 20, 240, buttonTop, 1200);
    button(1, QStringLiteral("削除"), 21, 1560, buttonTop, 1200);
    button(2, QStringLiteral("入金保存"), 18, 5940, buttonTop, 1200);

    // The receivables half.
    Caption(this, QStringLiteral("売掛表示年月"), kRight, 240, 1200, kBoxHeight);
    ebox_[R::Year] = makeBox(QStringLiteral("ebox_7"), 22, 4, kRight + 1200, 240, 660, Qt::AlignRight);
    Caption(this, QStringLiteral("年"), kRight + 1920, 240, 240, kBoxHeight);
    ebox_[R::Month] = makeBox(QStringLiteral("ebox_8"), 23, 2, kRight + 2220, 240, 420, Qt::AlignRight);
    Caption(this, QStringLiteral("月から"), kRight + 2700, 240, 660, kBoxHeight);
    for (int i : {R::Year, R::Month}) SetImeOff(ebox_[i]);
    button(4, QStringLiteral("表示"), 24, kRight + 3480, 210, 960);
    list_ = ListGrid(this, kRight, 720, 7320, 4440, QAbstractItemView::NoSelection);
    setTabIndex(list_, 19);
    connect(list_, &QTableWidget::cellClicked, this, [this] { List_Click(); });
    connect(cmdLeft_, &QPushButton::clicked, this, &SlipN2_frm::cmdLeft_Click);
    connect(cmdRight_, &QPushButton::clicked, this, &SlipN2_frm::cmdRight_Click);

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    keys_->onEnter(ebox_[R::Number], [this](QLineEdit*) {
        run([this] { rules_.ShowSlip(); });
        return AfterEnter::Next;
    });
    keys_->onEnter(ebox_[R::Customer], [this](QLineEdit*) {
        run([this] { rules_.DealEnter(); });
        return AfterEnter::Next;
    });
    keys_->onEnter(ebox_[R::Date], [this](QLineEdit*) {
        bool ok = true;
        run([this, &ok] { ok = rules_.DateEnter(); });
        return ok ? AfterEnter::Next : AfterEnter::Stay;
    });
    keys_->onEnter(ebox_[R::Month], [this](QLineEdit*) {
        run([this] { rules_.MonthEnter(); });
        return AfterEnter::Next;  // on to 表示; the grid waits for it
    });
    for (int i = 0; i < R::Lines; ++i) {
        keys_->onEnter(eGaku_[i], [this](QLineEdit*) {
            run([this] { rules_.CalcTotal(); });
            return AfterEnter::Next;
        });
        // Enter never leaves the lines: the last text goes back to its kind.
        if (i == R::Lines - 1)
            keys_->onEnter(eNaiyo_[i], [this, i](QLineEdit*) {
                dKubun_[i]->setFocus(Qt::OtherFocusReason);
                return AfterEnter::Stay;
            });
        // Tab in the lines moves by the tab order, without the Enter actions.
        eGaku_[i]->installEventFilter(this);
        eNaiyo_[i]->installEventFilter(this);
    }
    SetListHeader();
}

SlipN2_frm::SlipN2_frm() : SlipN2_frm(MainDb()) {}

void SlipN2_frm::SetListHeader()
{
    const auto columns = ReceivablesView::Columns();
    list_->setColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < list_->columnCount(); ++c) {
        auto* head = new QTableWidgetItem(columns[c].caption);
        list_->setHorizontalHeaderItem(c, head);
        list_->setColumnWidth(c, Px(columns[c].widthTwips));
    }
}

void SlipN2_frm::toRules()
{
    // A box still holding full-width digits (a save clicked while in it) is
    // converted first: the rules read what the screen shows.
    for (int i : {R::Number, R::Customer, R::Date, R::Year, R::Month}) {
        ApplyInputConversion(ebox_[i]);
        rules_.ebox[i] = ebox_[i]->text();
    }
    for (int i = 0; i < R::Lines; ++i) {
        rules_.dKubun[i] = dKubun_[i]->currentIndex() < 0 ? std::nullopt : std::optional<std::int32_t>(GetItemData(dKubun_[i]));
        ApplyInputConversion(eGaku_[i]);
        rules_.eGaku[i] = eGaku_[i]->text();
        rules_.eNaiyo[i] = eNaiyo_[i]->text();
    }
    rules_.sNamae = sNamae_->text();
    rules_.sTotal = sTotal_->text();
    rules_.focus = R::Focus::Keep;
}

void SlipN2_frm::fromRules()
{
    auto put = [](QLineEdit* box, const QString& text) {
        if (box->text() != text) box->setText(text);
    };
    for (int i : {R::Number, R::Customer, R::Date, R::Year, R::Month}) put(ebox_[i], rules_.ebox[i]);
    for (int i = 0; i < R::Lines; ++i) {
        if (rules_.dKubun[i]) SetItemData(dKubun_[i], *rules_.dKubun[i]);
        else dKubun_[i]->setCurrentIndex(-1);
        put(eGaku_[i], rules_.eGaku[i]);
        put(eNaiyo_[i], rules_.eNaiyo[i]);
    }
    sNamae_->setText(rules_.sNamae);
    sTotal_->setText(rules_.sTotal);

    const auto columns = ReceivablesView::Columns();
    list_->setRowCount(static_cast<int>(rules_.List.size()));
    for (int r = 0; r < list_->rowCount(); ++r)
        for (int c = 0; c < list_->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rules_.List[r].value(c));
            item->setTextAlignment(columns[c].alignment);
            list_->setItem(r, c, item);
        }

    switch (rules_.focus) {
    case R::Focus::Number: SelectText(ebox_[R::Number]); break;
    case R::Focus::Customer: SelectText(ebox_[R::Customer]); break;
    case R::Focus::Date: SelectText(ebox_[R::Date]); break;
    case R::Focus::Gaku: SelectText(eGaku_[rules_.focusLine]); break;
    case R::Focus::Keep: break;
    }
    rules_.focus = R::Focus::Keep;
}

void SlipN2_frm::init()
{
    for (QComboBox* k : dKubun_) FillCombo(db_, QStringLiteral("SELECT Code,Namae FROM NyukinKubun ORDER BY Code"), k);
    run([this] { rules_.init(Clock::today()); });
    SetListHeader();
}

void SlipN2_frm::fromexe(std::int32_t dno)
{
    if (dno <= 0) return;
    init();
    ebox_[R::Number]->setText(TrimStr(static_cast<std::int64_t>(dno)));
    ShowSlip();
}

void SlipN2_frm::ClrSlip() { run([this] { rules_.ClrSlip(); }); }
void SlipN2_frm::ShowSlip() { run([this] { rules_.ShowSlip(); }); }
void SlipN2_frm::SaveSlip() { run([this] { rules_.SaveSlip(); }); }
void SlipN2_frm::DelSlip() { run([this] { rules_.DelSlip(); }); }
void SlipN2_frm::ShowUrikake() { run([this] { rules_.ShowUrikake(); }); }
void SlipN2_frm::cmdLeft_Click() { run([this] { rules_.cmdLeft_Click(); }); }
void SlipN2_frm::cmdRight_Click() { run([this] { rules_.cmdRight_Click(); }); }

void SlipN2_frm::Btn_Click(int index)
{
    switch (index) {
    case 0: ClrSlip(); break;
    case 1: DelSlip(); break;
    case 2: SaveSlip(); break;
    case 4: ShowUrikake(); break;
    default: break;
    }
}

void SlipN2_frm::F6_Click(int index)
{
    if (index == 0) {
        HelpDeal_frm& list = HelpDeal_frm::Get(db_);
        list.init(QStringLiteral("Deal"), QString());
        RunLookup(list, ebox_[R::Customer]);
        return;
    }
    const std::int32_t deal = ToLng(ebox_[R::Customer]->text());
    if (deal == 0) {
        Alert(QStringLiteral("得意先を入れてください。"));
        SelectText(ebox_[R::Customer]);
        return;
    }
    HelpN_frm& list = HelpN_frm::Get(db_);
    list.init(deal);
    RunLookup(list, ebox_[R::Number]);
}

bool SlipN2_frm::dKubun_KeyDown(int line, int key)
{
    if (key == Qt::Key_Up) {
        if (line > 0) dKubun_[line - 1]->setFocus(Qt::OtherFocusReason);
        else SelectText(ebox_[R::Number]);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Nothing chosen takes the kind coded 0, when there is one.
        SetItemData(dKubun_[line], GetItemData(dKubun_[line]));
        SelectText(eGaku_[line]);
        return true;
    }
    return false;
}

bool SlipN2_frm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    for (int i = 0; i < R::Lines; ++i) {
        if (watched == dKubun_[i]) return dKubun_KeyDown(i, key->key());
        if (watched == eGaku_[i] || watched == eNaiyo_[i]) {
            auto* box = static_cast<QLineEdit*>(watched);
            if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
                NextFocus(this, tabIndex(box));
                return true;
            }
            if (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) {
                PrevFocus(this, tabIndex(box));
                return true;
            }
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kavro
