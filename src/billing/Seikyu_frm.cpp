/*
 * Lays out the billing screen and passes its events on: the billing run and date labels go to
 * SeikyuRules, the transfer files and statements to DebitDisk. The constructor builds the widgets
 * and installs the callbacks through which the debit code reports progress and asks for a printer.
 * init then fills the boxes and remembers the day for the post-office statement. The re-transfer
 * boxes stay hidden until a date is proposed, and Enter in them starts the file.
 */
#include "billing/Seikyu_frm.h"

#include "master/Help_frm.h"
#include "master/LookupImage.h"
#include "output/ReportPrinter.h"
#include "platform/Twips.h"
#include "shell/Dates.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/FormParts.h"
#include "shell/KanaConvert.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace kavro {

namespace {

QLabel* caption(QWidget* parent, const char* text, int left, int top, int width)
{
    return Caption(parent, QString::fromUtf8(text), left, top, width, 300);
}

TextBox* dateOrNumberBox(QWidget* parent, const char* name, int tab, int bytes, Qt::Alignment align, int left, int top,
                         int width, int height)
{
    TextBox* b = EntryBox(parent, QString::fromLatin1(name), tab, bytes, left, top, width, height, align);
    SetImeOff(b);
    return b;
}

// Positions are in twips. The place in kCommands is also the number Command_Click switches on, so
// moving an entry means moving its case as well.
struct CommandSpec {
    const char* caption;
    int tab;
    int left, top;
};

// By index; the file buttons in a column beside the bank code (bank create,
// bank read, post-office create, post-office read), the statements at the
// right.
const CommandSpec kCommands[7] = {
    {"請求データの作成", 3, 4800, 780},
    {"銀行ディスクの作成", 8, 2700, 1800},
    {"郵便局ディスクの作成", 9, 2700, 2880},
    {"銀行ディスクの読込", 10, 2700, 2340},
    {"郵便局ディスクの読込", 12, 2700, 3420},
    {"銀行口座振替明細書", 13, 5280, 1800},
    {"郵便局口座振替明細書", 14, 5280, 2340},
};

}  // namespace

// Widgets are created with this screen as parent, so Qt deletes them with it. The callbacks given
// to debit_ capture this and use progress_, so they belong to this screen alone.
Seikyu_frm::Seikyu_frm(Database& db, QWidget* parent) : QWidget(parent), rules_(db), debit_(db)
{
    setObjectName(QStringLiteral("Seikyu_frm"));
    setWindowTitle(QStringLiteral("請求処理"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    setFixedSize(Px(8340), Px(4620));

    // The month line and 作成日.
    caption(this, "対象", 300, 330, 480);
    // The number in the object name is the index ebox() answers to.
    year_ = dateOrNumberBox(this, "ebox_0", 0, 4, Qt::AlignRight, 780, 300, 700, 360);
    caption(this, "年", 1540, 330, 300);
    month_ = dateOrNumberBox(this, "ebox_1", 1, 2, Qt::AlignRight, 1830, 300, 450, 360);
    caption(this, "月分", 2340, 330, 600);
    caption(this, "作成日", 300, 870, 720);
    date_ = dateOrNumberBox(this, "ebox_2", 2, 10, Qt::AlignHCenter, 1080, 840, 1500, 360);
    lYobi1_ = caption(this, "", 2700, 870, 800);
    lYobi1_->setObjectName(QStringLiteral("lYobi1"));

    // The tally date above the billing run's button.
    caption(this, "集計日", 4800, 330, 720);
    sSyukeibi_ = new QLabel(this);
    sSyukeibi_->setObjectName(QStringLiteral("sSyukeibi"));
    sSyukeibi_->setGeometry(TwipsRect(5580, 300, 1500, 360));
    sSyukeibi_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sSyukeibi_->setAlignment(Qt::AlignCenter);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(TwipsRect(240, 1500, 7860, 30));

    // The bank code with its lookup.
    caption(this, "銀行ｺｰﾄﾞ", 300, 1830, 900);
    bank_ = dateOrNumberBox(this, "ebox_5", 20, 4, Qt::AlignRight, 1200, 1800, 700, 360);
    f6_ = new LookupImage(this, 0);
    // The bank box ends at 1200 + 700 = 1900 twips, which leaves the image a gap of 60. The 2 is
    // added after the conversion and is therefore in pixels.
    f6_->move(Px(1960), Px(1800) + 2);

    for (int i = 0; i < 7; ++i) {
        const CommandSpec& c = kCommands[i];
        command_[i] = CommandButton(this, QString::fromUtf8(c.caption), QStringLiteral("Command_%1").arg(i), c.left, c.top,
                                    2280, i == 0 ? 480 : 450, c.tab);
        // i is captured by value, so each button keeps its own index after the loop has ended.
        connect(command_[i], &QPushButton::clicked, this, [this, i] { Command_Click(i); });
    }

    // The re-transfer date of the post-office file, shown when proposed.
    saihiLabel_ = caption(this, "再振替日", 5280, 3030, 780);
    saihiLabel_->setObjectName(QStringLiteral("saihiLabel"));
    eSaihi_ = dateOrNumberBox(this, "eSaihi", 15, 10, Qt::AlignHCenter, 6060, 3000, 1440, 360);
    lyobi2_ = caption(this, "", 7560, 3030, 660);
    lyobi2_->setObjectName(QStringLiteral("lyobi2"));
    label1_ = caption(this, "Enterで決定", 6060, 3420, 1440);
    label1_->setObjectName(QStringLiteral("Label1"));

    progress_ = caption(this, "", 300, 4080, 7800);
    progress_->setObjectName(QStringLiteral("Progress"));
    showRetransfer(false);
    // The writers show each record's number as they go: painted at once,
    // since the screen answers nothing until the run ends.
    debit_.progress = [this](const QString& text) {
        progress_->setText(text);
        progress_->repaint();
    };
    // The title is read when the dialog is asked for, not here, so it names the sheet being
    // printed at that moment.
    debit_.sheets.choosePrinter = [this] { return ChooseReportPrinter(this, debit_.sheets.reportTitle()); };

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    keys_->onEnter(date_, [this](QLineEdit*) {
        // Written back in the display form; a text that is no date empties the box.
        DateToText(TextToDate(date_), date_);
        lYobi1_->setText(SeikyuRules::YoubiOf(date_->text()));
        return AfterEnter::Next;
    });
    // Enter writes the post-office file only when the box holds a date; otherwise nothing happens.
    // The focus stays in the box either way.
    keys_->onEnter(eSaihi_, [this](QLineEdit*) {
        if (!IsNoDate(TextToDate(eSaihi_))) MakeYubinDisk();
        return AfterEnter::Stay;
    });
    // Needed for the tally date: eventFilter sees the month box's events only through this.
    month_->installEventFilter(this);
    connect(f6_, &LookupImage::clicked, this, &Seikyu_frm::F6_Click);
}

Seikyu_frm::Seikyu_frm() : Seikyu_frm(MainDb()) {}

Seikyu_frm::~Seikyu_frm() = default;

// The four widgets appear and vanish as one. The casts give the list a single element type, since
// it mixes labels and a text box.
void Seikyu_frm::showRetransfer(bool shown)
{
    for (QWidget* w : {static_cast<QWidget*>(saihiLabel_), static_cast<QWidget*>(eSaihi_),
                       static_cast<QWidget*>(lyobi2_), static_cast<QWidget*>(label1_)})
        w->setVisible(shown);
}

// today_ is fixed here and later passed to the post-office statement, so a screen left open past
// midnight keeps the earlier day until init runs again. A re-transfer date still showing from
// before is hidden.
void Seikyu_frm::init()
{
    const SeikyuRules::Start s = rules_.Init();
    today_ = s.today;
    year_->setText(s.year);
    month_->setText(s.month);
    date_->setText(s.sakuseibi);
    showRetransfer(false);
    sSyukeibi_->setText(s.syukei);
    lYobi1_->setText(s.youbi);
    SelectText(year_);
}

// The event is only observed: it goes on to the base class, so the box still handles losing the
// focus as usual.
bool Seikyu_frm::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the month box shows the tally date of the month in the boxes
    // (leaving the year box does not).
    if (watched == month_ && event->type() == QEvent::FocusOut)
        sSyukeibi_->setText(rules_.SyukeiLabel(year_->text(), month_->text()));
    return QWidget::eventFilter(watched, event);
}

// The cases follow kCommands, where both create buttons (1, 2) come before both read buttons (3,
// 4), although on the screen each bank's pair stands together.
void Seikyu_frm::Command_Click(int index)
{
    switch (index) {
    case 0: MakeSeikyu(); break;
    case 1: MakeBankDisk(); break;
    case 2: YubinDisk_Click(); break;
    case 3: ReadBank_Click(); break;
    case 4: ReadYubin_Click(); break;
    case 5: PrintBankMeisai(); break;
    case 6: PrintYubinMeisai(); break;
    default: break;
    }
}

// The texts go over unconverted, because the rules check them as typed; false means a check
// refused and nothing was billed.
bool Seikyu_frm::MakeSeikyu()
{
    return rules_.MakeSeikyu(year_->text(), month_->text(), date_->text());
}

// The list is set to the Bnk table anew on each call, before it is run for the bank code box.
void Seikyu_frm::F6_Click(int)
{
    Help_frm& list = Help_frm::Get(rules_.db());
    list.init(QStringLiteral("Bnk"), QString());
    RunLookup(list, bank_);
}

// The indexes have gaps: 3, 4 and anything above 5 give nullptr, so a caller must keep to 0, 1, 2
// and 5, as boxes() does.
TextBox* Seikyu_frm::ebox(int i) const
{
    switch (i) {
    case 0: return year_;
    case 1: return month_;
    case 2: return date_;
    case 5: return bank_;
    default: return nullptr;
    }
}

}  // namespace kavro
