#pragma once
// Columns of a grid described as a table of records, laid onto a
// QTableWidget, and cells edited in place with the owning form's text box
// laid exactly over the current cell.
//
// Keys in the text box (through TabKeyCode, so Tab is Enter): Enter and
// Down write the text into the cell and go on to the next row (or do what
// the screen's AfterCommit says); Escape or leaving the box any other way
// drops what was typed. A text box set for a conversion (SetImeOff: a
// number's full-width characters) is converted before the cell takes it.
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace kavro {

struct ColLayout {
    QString Caption;
    QString Format;       // kept with the column for the screens
    std::int16_t Width = 0;  // twips
    QString Align;        // "L", "R", anything else centred
    bool Editable = true;
    QString EditorKind;   // "T" the text box, anything else the combo box
    std::int16_t IMEMode = 0;
};

// The edit controls and the combo filler of the form that owns the grid.
class GridLayoutOwner {
public:
    virtual ~GridLayoutOwner() = default;
    virtual QLineEdit* tBox() = 0;
    virtual QComboBox* cbBox() { return nullptr; }
    virtual void SetCombo(const QString& layoutName) {}
};

class GridLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GridLayout : public QObject {
    Q_OBJECT
public:
    static constexpr int Slots = 100;

    QTableWidget* LayoutGrid = nullptr;
    GridLayoutOwner* LayoutOwner = nullptr;
    QString LayoutName;
    std::array<ColLayout, Slots> LayoutCols;
    std::int16_t LayoutCount = 0;

    // Captions in the grid's horizontal header, which stays in view while
    // the rows scroll, instead of in row 0: every row is then a data row.
    // Set before GridLayoutApply.
    bool FixedHeading = false;

    // Asked before a typed text goes into the cell; false keeps the editor
    // open with the text (the screen shows its own message).
    std::function<bool(int row, int col, const QString& text)> Accept;
    // What follows a commit by Enter or Down, in place of the move to the
    // next row (reopening the same cell, another cell, or the focus
    // elsewhere); the editor is closed and the grid has the focus by then.
    std::function<void(int row, int col)> AfterCommit;

    void GridLayoutInit(const QString& name);
    void GridLayoutAdd(const ColLayout& column);
    void GridLayoutApply();
    void GridEditCell();
    void GridNextRow();

    // The cell the text box is open on, or -1.
    int editRow() const { return editRow_; }
    int editCol() const { return editCol_; }

Q_SIGNALS:
    // A typed text was written into the cell.
    void cellCommitted(int row, int col, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool commit();
    void drop();
    QLineEdit* editor_ = nullptr;
    int editRow_ = -1, editCol_ = -1;
    bool closing_ = false;
};

}  // namespace kavro
