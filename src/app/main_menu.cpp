/*
 * Builds the menu from a table of buttons and routes each click by its index to a registered
 * action or screen factory. Factories run on first use, and the widget they make is kept in a slot
 * and shown again later, so closing a screen must not delete it. The menu also rescales its
 * contents when resized, and its close event runs the exit sequence and ends the event loop.
 */
#include "app/main_menu.h"

#include "platform/Twips.h"
#include "shell/Relayout.h"
#include "shell/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace kavro {

namespace {

// The index is the key into commands_, factories_ and actions_, and says nothing about the place
// on screen. The table must hold every index from 0 to 18 once, because updateEnabled()
// dereferences each slot of commands_.
struct ButtonDef {
    int index;
    const char* caption;
    int column;  // 0 日次業務, 1 月次業務, 2 マスター, 3 その他
    int row;     // 0-based, top to bottom
};

// In tab order: column by column, top to bottom.
const ButtonDef kButtons[] = {
    {0, "売上入力", 0, 0},       {1, "検針入力", 0, 1},     {2, "入金入力", 0, 2},
    {16, "請求処理", 1, 0},      {5, "請求書印刷", 1, 1},   {7, "請求一覧表", 1, 2},   {8, "消費先台帳", 1, 3},
    {13, "得意先", 2, 0},        {17, "得意先初期残", 2, 1}, {3, "料金表", 2, 2},      {4, "商品", 2, 3},
    {9, "リース料金", 2, 4},     {12, "地区", 2, 5},
    {6, "パスワード", 3, 0},     {14, "銀行委託者設定", 3, 1}, {15, "郵便委託者設定", 3, 2},
    {11, "バックアップ場所", 3, 3}, {18, "その他情報", 3, 4},
    // Placed at the foot of the first column and never shown.
    {10, "銀行委託者設定", 0, 5},
};

// Positions are in twips. A button is 540 high, so the last row ends at 4305 + 540 = 4845, above
// the rule at 5040.
const int kColumnLeft[4] = {330, 2625, 4920, 7200};
const int kRowTop[6] = {675, 1380, 2115, 2850, 3585, 4305};
const char* const kHeadings[4] = {"日次業務", "月次業務", "マスター", "その他"};
const QColor kColumnColour[4] = {QColor(192, 192, 255), QColor(255, 192, 255), QColor(255, 192, 255),
                                 QColor(255, 255, 192)};

double buttonPointSize(int index)
{
    if (index == 17) return 12;
    if (index == 14 || index == 15 || index == 11 || index == 18 || index == 10) return 9.75;
    return 14.25;
}

}  // namespace

main_menu::main_menu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("main_menu"));
    setWindowTitle(QStringLiteral("Kavro"));
    resize(Px(9465), Px(5655));

    for (int c = 0; c < 4; ++c) {
        auto* l = new QLabel(QString::fromUtf8(kHeadings[c]), this);
        l->setObjectName(QStringLiteral("Label_%1").arg(c));
        QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
        f.setPointSizeF(12);
        l->setFont(f);
        l->setGeometry(TwipsRect(kColumnLeft[c], 270, 1950, 330));
        labels_[c] = l;
    }
    QWidget* prev = nullptr;
    for (const ButtonDef& b : kButtons) {
        auto* btn = new QPushButton(QString::fromUtf8(b.caption), this);
        btn->setObjectName(QStringLiteral("Command_%1").arg(b.index));
        btn->setGeometry(TwipsRect(kColumnLeft[b.column], kRowTop[b.row], 1950, 540));
        QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
        f.setPointSizeF(buttonPointSize(b.index));
        btn->setFont(f);
        const QColor bg = kColumnColour[b.column];
        btn->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: %1; border: 2px outset %2; }"
            "QPushButton:pressed { border-style: inset; }"
            "QPushButton:disabled { color: #808080; }"
            "QPushButton:focus { border: 2px solid #404040; }")
                               .arg(bg.name(), bg.darker(140).name()));
        btn->setAutoDefault(false);
        const int index = b.index;
        connect(btn, &QPushButton::clicked, this, [this, index] { Command_Click(index); });
        commands_[b.index] = btn;
        if (prev) QWidget::setTabOrder(prev, btn);
        prev = btn;
    }
    // Hidden, but still in commands_ and still reachable through Command_Click(10).
    commands_[10]->setVisible(false);

    // The engraved rule across the foot: grey over white.
    auto* grey = new QFrame(this);
    grey->setObjectName(QStringLiteral("Line1_0"));
    grey->setGeometry(0, Px(5040), Px(9465), 1);
    grey->setStyleSheet(QStringLiteral("background-color: #808080;"));
    MarkAsLine(grey);
    auto* white = new QFrame(this);
    white->setObjectName(QStringLiteral("Line1_1"));
    white->setGeometry(0, Px(5040) + 1, Px(9465), 1);
    white->setStyleSheet(QStringLiteral("background-color: #ffffff;"));
    MarkAsLine(white);

    auto* info = new QLabel(QStringLiteral("20110325"), this);
    info->setObjectName(QStringLiteral("Info"));
    QFont fi = info->font();
    fi.setPointSizeF(8);
    info->setFont(fi);
    info->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    info->setGeometry(TwipsRect(7200, 5160, 2100, 300));

    // The size that the present child geometry belongs to. It is taken after the layout is
    // complete, since resizeEvent() scales from it.
    refWidth_ = OuterWidthTwips(this);
    refHeight_ = OuterHeightTwips(this);
    updateEnabled();

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.center() - rect().center());
    }
}

main_menu::~main_menu()
{
    // showScreen() strips the screens of their parent, so Qt does not delete them with the menu. A
    // slot may be null when its factory returned nothing; delete accepts that.
    for (auto& [i, w] : instances_) delete w;
    delete hiddenEditorInstance_;
}

// A new factory for a screen that was already opened has no effect, because the kept instance is
// shown instead.
void main_menu::setScreen(int index, ScreenFactory factory)
{
    factories_[index] = std::move(factory);
    updateEnabled();
}

void main_menu::setAction(int index, Action action)
{
    actions_[index] = std::move(action);
    updateEnabled();
}

void main_menu::setHiddenEditor(ScreenFactory factory) { hiddenEditor_ = std::move(factory); }

void main_menu::setExitSequence(Action action) { exitSequence_ = std::move(action); }

void main_menu::updateEnabled()
{
    for (int i = 0; i < ButtonCount; ++i)
        commands_[i]->setEnabled(factories_.count(i) > 0 || actions_.count(i) > 0);
}

// The instance parameter refers to the caller's slot, so the new widget is remembered there. If
// the factory returns null the slot stays null, and the next call tries again.
QWidget* main_menu::showScreen(ScreenFactory& factory, QWidget*& instance)
{
    if (!instance) {
        instance = factory();
        if (!instance) return nullptr;
        // Each screen is its own top-level window beside the menu.
        instance->setParent(nullptr);
        // Closing then only hides the window; with deletion on close the slot would be left
        // dangling.
        instance->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance;
}

// init() runs after showing and on every opening, not just the first, so a reused screen starts
// afresh. A widget that is not a Screen is only shown.
void main_menu::openScreen(ScreenFactory& factory, QWidget*& instance)
{
    if (QWidget* w = showScreen(factory, instance))
        if (auto* s = dynamic_cast<Screen*>(w)) s->init();
}

QWidget* main_menu::screen(int index)
{
    auto f = factories_.find(index);
    if (f == factories_.end()) return nullptr;
    // The slot is added only once a factory is known, so asking for a button without a screen
    // leaves instances_ unchanged.
    return showScreen(f->second, instances_[index]);
}

void main_menu::Command_Click(int index)
{
    if (index < 0 || index >= ButtonCount) return;
    // An action takes precedence over a screen registered under the same index.
    if (auto a = actions_.find(index); a != actions_.end()) {
        a->second();
        return;
    }
    if (auto f = factories_.find(index); f != factories_.end()) openScreen(f->second, instances_[index]);
}

void main_menu::mousePressEvent(QMouseEvent* e)
{
    const auto mods = e->modifiers();
    const bool all = (mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
    // Only the background counts: a press on a heading is not the gesture.
    const bool background = childAt(e->position().toPoint()) == nullptr;
    // The mouse button is not tested, so any of them works while the three keys are held.
    if (all && background && hiddenEditor_) openScreen(hiddenEditor_, hiddenEditorInstance_);
    QWidget::mousePressEvent(e);
}

bool main_menu::event(QEvent* e)
{
    // Set at the first activation and never cleared; from then on resizeEvent() relays out the
    // menu.
    if (e->type() == QEvent::WindowActivate) activated_ = true;
    return QWidget::event(e);
}

void main_menu::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The resizes while the menu is loaded and first shown change nothing.
    if (!activated_ || isMinimized()) return;
    // Errors in the relayout are ignored: the menu stays usable as it is.
    try {
        ResizeForm(this, refWidth_, refHeight_);
    } catch (...) {
    }
    // Each resize becomes the base of the next one: going from 9000 to 18000 and on to 27000
    // scales by 2 and then by 1.5. The base is renewed even when the relayout threw.
    refWidth_ = OuterWidthTwips(this);
    refHeight_ = OuterHeightTwips(this);
}

void main_menu::closeEvent(QCloseEvent* e)
{
    if (exiting_) {
        e->accept();
        return;
    }
    // Set before the exit sequence runs, so that a further close event arriving meanwhile is
    // simply accepted and the sequence cannot run twice.
    exiting_ = true;
    // The exit sequence ends the whole program, open screens included.
    e->ignore();
    if (exitSequence_) exitSequence_();
    // The screens close after the exit sequence, which as registered by RegisterScreens has
    // already closed the database, so their close handling must not rely on it. close() leaves the
    // objects alive for the destructor.
    for (auto& [i, w] : instances_)
        if (w) w->close();
    if (hiddenEditorInstance_) hiddenEditorInstance_->close();
    QApplication::exit(0);
}

}  // namespace kavro
