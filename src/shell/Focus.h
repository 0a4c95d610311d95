#pragma once
// Tab positions, byte lengths and the focus moves every entry screen makes.
// A form's controls carry their tab position (and text boxes their maximum
// length in Shift-JIS bytes) as properties set when the form is built;
// these helpers keep no state of their own.
#include <QList>

class QLineEdit;
class QWidget;

namespace kavro {

// The control's position in its form's tab order (0, 1, 2, ... without gaps
// in the order of the form's design). Labels, grids and frames get one too
// where the form's design gives them one: the moves below count on them.
void setTabIndex(QWidget* control, int tab);
// -1 for a control that takes no part in the tab order.
int tabIndex(const QWidget* control);

// Maximum length of a text box in bytes of its Shift-JIS form (a half-width
// character one byte, a full-width one two); 0 is no limit. This is not Qt's
// own QLineEdit::maxLength, which counts characters and stays off so that a
// paste is never refused: the box is cut instead (LimitText).
void setMaxLength(QLineEdit* box, int bytes);
int maxLength(const QLineEdit* box);

// The controls of a form in the order they were made: every widget inside
// it, frames and their contents included, but not the inner parts of a
// control (the edit of a combo box, the cells of a grid) nor other windows.
QList<QWidget*> FormControls(QWidget* form);
// Makes Qt's own Tab chain follow the tab positions, for the controls that
// keep Qt's handling of Tab (buttons, combo boxes).
void ApplyTabOrder(QWidget* form);

// The next text box, combo box or command button in tab order that is not
// hidden by its own flag; a text box reached gets its whole text selected.
// A tab position held by anything else sends the move to position 0.
void NextFocus(QWidget* form, int tab);
// The same backwards; there is no wrap from the first position to the last.
void PrevFocus(QWidget* form, int tab);
// Gives the focus to the control at `index` of FormControls(form).
void FocusControl(QWidget* form, int index);
// Every text box gets the empty text and every combo box loses its
// selection (its list is kept); labels and grids are left alone.
void ClearForm(QWidget* form);
// Cuts the box's text to its maximum length in bytes (a double-byte
// character that would be cut in half is dropped).
void LimitText(QLineEdit* box);
// Gives the box the focus and selects its whole text.
void SelectText(QLineEdit* box);
// When `dst` is blank (empty or half-width blanks only) it takes `src`'s
// text, cut to its own maximum length.
void CopyIfBlank(const QLineEdit* src, QLineEdit* dst);

// Every command button, drop-down list, option button and check box with
// the focus shows a mark (a frame inside its edge, around the option and
// its caption), however the focus got there: Enter moves it in code, which
// Qt's own styles do not mark. Installed once on the application's style.
void InstallFocusMarks();

}  // namespace kavro
