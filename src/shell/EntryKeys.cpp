#include "shell/EntryKeys.h"

#include "shell/Focus.h"
#include "shell/KanaConvert.h"
#include "shell/Keys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace kavro {

EntryKeys::EntryKeys(QWidget* form) : QObject(form), form_(form) {}

void EntryKeys::attachAll()
{
    for (QWidget* w : FormControls(form_))
        if (auto* box = qobject_cast<QLineEdit*>(w); box && tabIndex(box) >= 0)
            attach(box);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            attach(button);
    ApplyTabOrder(form_);
}

void EntryKeys::attach(QLineEdit* box)
{
    // Installing twice would not run the handling twice, but keep it once.
    box->removeEventFilter(this);
    box->installEventFilter(this);
}

void EntryKeys::attach(QAbstractButton* button)
{
    button->removeEventFilter(this);
    button->installEventFilter(this);
}

void EntryKeys::onEnter(QLineEdit* box, EnterAction action)
{
    actions_.insert(box, std::move(action));
}

void EntryKeys::onEnter(EnterAction action)
{
    fallback_ = std::move(action);
}

int EntryKeys::EntryKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= CtrlMask;
    if (modifiers & Qt::AltModifier) shift |= AltMask;
    switch (qtKey) {
    case Qt::Key_Backtab:  // Qt's name for Shift+Tab
        return TabKeyCode(KeyTab, shift | ShiftMask);
    case Qt::Key_Tab:
        return TabKeyCode(KeyTab, shift);
    case Qt::Key_Return:
    case Qt::Key_Enter:  // the keypad's
        return KeyEnter;
    case Qt::Key_Up:
        return KeyUp;
    default:
        return qtKey;
    }
}

AfterEnter EntryKeys::enterAction(QLineEdit* box)
{
    if (auto it = actions_.constFind(box); it != actions_.constEnd() && *it) return (*it)(box);
    if (fallback_) return fallback_(box);
    return AfterEnter::Next;
}

void EntryKeys::enter(QLineEdit* box)
{
    // The action may close the screen or rebuild it: nothing is touched
    // afterwards that it has removed.
    QPointer<EntryKeys> self(this);
    QPointer<QLineEdit> guard(box);
    ApplyInputConversion(box);
    const AfterEnter after = enterAction(box);
    if (!self || !guard) return;
    LimitText(box);
    if (after == AfterEnter::Next && form_) NextFocus(form_, tabIndex(box));
    else if (after == AfterEnter::Refuse) SelectText(box);
}

void EntryKeys::up(QLineEdit* box)
{
    ApplyInputConversion(box);
    LimitText(box);
    PrevFocus(form_, tabIndex(box));
}

bool EntryKeys::buttonEvent(QAbstractButton* button, QEvent* event)
{
    // Enter on a focused command button presses it, as it did on the old
    // forms (Qt's buttons only take Space outside a dialog).
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    event->accept();
    if (event->type() == QEvent::KeyPress && button->isEnabled() && !key->isAutoRepeat()) button->click();
    return true;
}

bool EntryKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* button = qobject_cast<QAbstractButton*>(watched)) return buttonEvent(button, event);
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = EntryKeyCode(key->key(), key->modifiers());
        if (code == KeyEnter) {
            enter(box);
            return true;
        }
        if (code == KeyUp) {
            up(box);
            return true;
        }
        return false;
    }
    case QEvent::ShortcutOverride: {
        // Enter and Up belong to the box, not to a default button or a
        // shortcut of the window.
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = EntryKeyCode(key->key(), key->modifiers());
        if (code == KeyEnter || code == KeyUp) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::MouseFocusReason:        // the click places the cursor
        case Qt::ActiveWindowFocusReason:  // back from another window: as it was
        case Qt::PopupFocusReason:
            break;
        default:
            box->selectAll();
            break;
        }
        return false;
    case QEvent::FocusOut:
        ApplyInputConversion(box);
        LimitText(box);
        return false;
    default:
        return false;
    }
}

}  // namespace kavro
