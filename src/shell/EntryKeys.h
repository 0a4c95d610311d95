#pragma once
// The standard keyboard handling of the text boxes of an entry screen.
//
// Tab is Enter and Shift+Tab is Up (TabKeyCode); Qt never moves the focus
// on Tab by itself. Enter runs the screen's own action for the box, then
// cuts the box to its maximum length and moves on (NextFocus); Up cuts it
// and moves back (PrevFocus). A box that loses the focus is cut. Every
// other key, Down included, is left to the box. A box set for half-width
// kana (SetHalfKanaInput) is converted before it is acted on or cut.
// Enter (or keypad Enter) on a focused command button clicks it.
//
// A box's whole text is selected whenever the focus arrives in it from the
// keyboard or from the screen (Enter, Tab, Up, a move the screen makes
// after a refused check or a clearing); a click with the mouse leaves the
// text unselected, with the cursor where the click put it. Switching
// windows leaves the selection as it was.
//
// A screen keeps one EntryKeys, gives its controls their tab positions,
// calls attachAll() once the form is built and registers its own Enter
// actions:
//
//     keys_.attachAll();
//     keys_.onEnter(ebox[0], [this](QLineEdit*) { LoadCode(); return AfterEnter::Next; });
//     keys_.onEnter(ebox[9], [this](QLineEdit*) { Save(); SelectText(ebox[0]); return AfterEnter::Stay; });
#include <QHash>
#include <QObject>
#include <functional>

class QAbstractButton;
class QEvent;
class QLineEdit;
class QWidget;

namespace kavro {

// What follows the screen's own Enter action.
enum class AfterEnter {
    Next,  // the standard move to the next control
    Stay,  // the action has placed the focus itself (or wants it kept)
    Refuse,  // the box's value is refused: the focus stays, its text selected
};

class EntryKeys : public QObject {
    Q_OBJECT
public:
    using EnterAction = std::function<AfterEnter(QLineEdit* box)>;

    // Owned by the form.
    explicit EntryKeys(QWidget* form);

    // Handles every text box of the form that has a tab position and every
    // command button, and makes Qt's Tab chain of the other controls follow
    // the tab positions.
    void attachAll();
    // Handles one box (one made after attachAll, say).
    void attach(QLineEdit* box);
    // Makes Enter click the button while it has the focus.
    void attach(QAbstractButton* button);
    // The screen's own action on Enter in `box`; replaces an earlier one.
    void onEnter(QLineEdit* box, EnterAction action);
    // The action for the boxes that have none of their own (a screen that
    // handles its control array in one place, by the box's tab position).
    void onEnter(EnterAction action);

    QWidget* form() const { return form_; }

    // The key code an entry box acts on for a key event: 13 (Enter),
    // 38 (Up), or the event's key unchanged for any other key.
    static int EntryKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

protected:
    // The screen's action for Enter in `box`; the registered one by default.
    virtual AfterEnter enterAction(QLineEdit* box);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool buttonEvent(QAbstractButton* button, QEvent* event);
    void enter(QLineEdit* box);
    void up(QLineEdit* box);

    QWidget* form_;
    QHash<const QLineEdit*, EnterAction> actions_;
    EnterAction fallback_;
};

}  // namespace kavro
