/*
 * Lays out a master screen from a MasterLayout and connects its boxes and buttons to a MasterRules
 * object. Each operation follows the same path: toRules copies the boxes into the rules, the rules
 * do the work, and fromRules copies the texts back and places the focus. The search list joins
 * that path through the code box, where the Enter pressed for a chosen row loads the record.
 */
#include "master/MasterScreen.h"

#include "master/Help_frm.h"
#include "master/LookupImage.h"
#include "platform/Twips.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/FormParts.h"
#include "shell/KanaConvert.h"
#include "shell/TextBox.h"

#include <QLabel>
#include <QPushButton>

namespace kavro {

namespace {

constexpr int kLabelLeft = 300;
constexpr int kTop = 300;
constexpr int kRowStep = 480;
constexpr int kBoxHeight = 360;

}  // namespace

// The layout needs at least one box, since the first is the code box. All positions are in twips
// and become pixels only when a widget is placed.
MasterScreen::MasterScreen(std::unique_ptr<MasterRules> rules, const MasterLayout& layout, QWidget* parent)
    : QWidget(parent), rules_(std::move(rules)), lookupTable_(layout.lookupTable), lookupOption_(layout.lookupOption)
{
    rules_->setCodeBytes(layout.boxes.at(0).maxBytes);
    setWindowTitle(layout.title);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));

    std::vector<QFrame*> dividers;
    int widest = 0;
    // Starts one step above the first row, so the first box lands on kTop: rows without a rule are
    // at 300, 780, 1260.
    int lastTop = kTop - kRowStep;
    std::vector<int> tops;
    for (int i = 0; i < static_cast<int>(layout.boxes.size()); ++i) {
        const MasterBox& b = layout.boxes[i];
        // A box can stand beside an earlier box only, because its top is looked up in tops. Any
        // other value gives it a row of its own.
        const bool second = b.besideBox >= 0 && b.besideBox < i;
        int top = second ? tops[b.besideBox] : lastTop + kRowStep;
        tops.push_back(top);
        if (!second) {
            if (b.ruleAbove) {
                auto* rule = new QFrame(this);
                rule->setFrameShape(QFrame::HLine);
                rule->setFrameShadow(QFrame::Sunken);
                // The width is a placeholder until the widest row is known; the final width is set
                // after the buttons are placed.
                rule->setGeometry(TwipsRect(kLabelLeft, top + 45, 1, 30));
                dividers.push_back(rule);
                top += 240;
                // The stored top has to move with the row, or a box placed beside this one would
                // sit 240 twips too high.
                tops.back() = top;
            }
            lastTop = top;
        }
        const int labelLeft = second ? layout.secondLabel : kLabelLeft;
        const int boxLeft = second ? layout.secondBox : layout.boxLeft;
        labels_.push_back(Caption(this, b.label, labelLeft, top + 30, boxLeft - labelLeft - 60, 300));
        auto* box = new TextBox(this, b.tab >= 0 ? b.tab : i, b.maxBytes);
        box->setObjectName(QStringLiteral("ebox_%1").arg(i));
        box->setGeometry(TwipsRect(boxLeft, top, b.widthTwips, kBoxHeight));
        if (b.alignRight) box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (b.mode == InputMode::ImeOff) SetImeOff(box);
        if (b.mode == InputMode::HalfKana) SetHalfKanaInput(box);
        int right = boxLeft + b.widthTwips;
        if (!b.hint.isEmpty()) {
            auto* h = new QLabel(b.hint, this);
            h->adjustSize();
            h->move(Px(right + 120), Px(top + 30));
            // The label's width is in pixels, so it is turned back into twips before it counts
            // towards the form's width.
            right += 120 + h->width() * TwipsPerPixel;
        }
        widest = std::max(widest, right);
        ebox_.push_back(box);
    }

    // Lookup image, "←" and "→" right of the code box.
    const int codeRight = layout.boxLeft + layout.boxes.at(0).widthTwips;
    f6_ = new LookupImage(this, 0);
    // The picture and the step buttons are created even when the layout hides them, so the
    // connections below need no special case.
    f6_->setVisible(layout.lookupImage);
    f6_->move(Px(codeRight + 90), Px(kTop) + 2);
    cmdLeft_ = new QPushButton(QStringLiteral("←"), this);
    cmdLeft_->setVisible(layout.stepButtons);
    cmdLeft_->setObjectName(QStringLiteral("cmdLeft"));
    cmdLeft_->setGeometry(TwipsRect(codeRight + 420, kTop - 15, 450, 390));
    setTabIndex(cmdLeft_, layout.tabLeft);
    cmdRight_ = new QPushButton(QStringLiteral("→"), this);
    cmdRight_->setObjectName(QStringLiteral("cmdRight"));
    cmdRight_->setGeometry(TwipsRect(codeRight + 870, kTop - 15, 450, 390));
    setTabIndex(cmdRight_, layout.tabRight);
    cmdRight_->setVisible(layout.stepButtons);

    // "画面クリア", "削除", "保存" from left to right under the boxes.
    const int buttonTop = lastTop + kRowStep + 180;
    const char* captions[3] = {"画面クリア", "削除", "保存"};
    const int tabs[3] = {layout.tabClear, layout.tabDelete, layout.tabSave};
    for (int i = 0; i < 3; ++i) {
        btn_[i] = CommandButton(this, QString::fromUtf8(captions[i]), QStringLiteral("Btn_%1").arg(i),
                                layout.boxLeft + i * 1560, buttonTop, 1440, 450, tabs[i]);
        // The index is captured by value, as the loop variable is gone by the time a button is
        // clicked.
        connect(btn_[i], &QPushButton::clicked, this, [this, i] { Btn_Click(i); });
    }
    // The step buttons end 870 + 450 = 1320 twips right of the code box; without them 420 is kept
    // for the picture. The three lower buttons take 1560 each.
    widest = std::max({widest, codeRight + (layout.stepButtons ? 1320 : 420), layout.boxLeft + 3 * 1560});
    // The dividing lines run across the whole form.
    for (QFrame* rule : dividers) rule->setGeometry(Px(kLabelLeft), rule->y(), Px(widest - kLabelLeft), rule->height());
    setFixedSize(Px(widest + 360), Px(buttonTop + 450 + 360));

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    // Enter in the code box loads the record. A refused code keeps the focus there, so it can be
    // corrected.
    keys_->onEnter(ebox_[0], [this](QLineEdit*) { return DispRec() ? AfterEnter::Next : AfterEnter::Stay; });
    connect(cmdLeft_, &QPushButton::clicked, this, &MasterScreen::cmdLeft_Click);
    connect(cmdRight_, &QPushButton::clicked, this, &MasterScreen::cmdRight_Click);
    connect(f6_, &LookupImage::clicked, this, &MasterScreen::F6_Click);
}

MasterScreen::~MasterScreen() = default;

void MasterScreen::init() { ClrScreen(); }

// The input conversion runs before the text is read, so the rules get the converted text.
// Resetting focusBox means that an operation which sets none leaves the focus where it is. The
// rules must hold a text for each box of the screen.
void MasterScreen::toRules()
{
    for (int i = 0; i < boxCount(); ++i) {
        ApplyInputConversion(ebox_[i]);
        rules_->box[i] = ebox_[i]->text();
    }
    rules_->focusBox = -1;
}

void MasterScreen::fromRules()
{
    // Only changed texts are written, since setText would also move the cursor and drop the
    // selection and undo history of an unchanged box.
    for (int i = 0; i < boxCount(); ++i)
        if (ebox_[i]->text() != rules_->box[i]) ebox_[i]->setText(rules_->box[i]);
    if (rules_->focusBox >= 0 && rules_->focusBox < boxCount()) SelectText(ebox_[rules_->focusBox]);
}

// The form is emptied before toRules, so the rules start from the cleared boxes; their own
// clearing then adds the proposed code and any defaults.
void MasterScreen::ClrScreen()
{
    ClearForm(this);
    toRules();
    rules_->ClrScreen();
    fromRules();
}

bool MasterScreen::DispRec()
{
    toRules();
    const bool ok = rules_->DispRec();
    fromRules();
    return ok;
}

void MasterScreen::cmdLeft_Click()
{
    toRules();
    rules_->cmdLeft_Click();
    fromRules();
}

void MasterScreen::cmdRight_Click()
{
    toRules();
    rules_->cmdRight_Click();
    fromRules();
}

// init must come before RunLookup, because the list is one shared instance that may still hold
// another screen's table. When a row is chosen, RunLookup writes the code into the code box and
// presses Enter there, which runs DispRec; closing the list leaves the box alone.
void MasterScreen::F6_Click(int)
{
    Help_frm& list = Help_frm::Get(rules_->db());
    list.init(lookupTable_, lookupOption_);
    RunLookup(list, ebox_[0]);
}

// The indexes follow the order of the captions in the constructor: 0 clears, 1 deletes, 2 saves.
void MasterScreen::Btn_Click(int index)
{
    toRules();
    switch (index) {
    case 0: rules_->ClrScreen(); break;
    case 1: rules_->Delete(); break;
    case 2: rules_->Save(); break;
    default: return;
    }
    fromRules();
}

}  // namespace kavro
