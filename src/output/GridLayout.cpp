#include "output/GridLayout.h"

#include "shell/KanaConvert.h"
#include "shell/Keys.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace kavro {

namespace {

constexpr int TwipsPerPixel = 15;

void require(bool ok, const char* what)
{
    if (!ok) throw GridLayoutError(what);
}

// The key as the entry screens number it, Shift+Tab included.
int keyCode(const QKeyEvent* e)
{
    const int shift = (e->modifiers() & Qt::ShiftModifier) ? ShiftMask : 0;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return TabKeyCode(KeyEnter, shift);
    case Qt::Key_Tab: return TabKeyCode(KeyTab, shift);
    case Qt::Key_Backtab: return TabKeyCode(KeyTab, ShiftMask);
    case Qt::Key_Up: return TabKeyCode(KeyUp, shift);
    case Qt::Key_Down: return TabKeyCode(KeyDown, shift);
    default: return 0;
    }
}

// Input-method modes of the old text box: 2 off, 3 disabled, 8 alphanumeric.
void applyImeMode(QLineEdit* box, int mode)
{
    const bool latin = mode == 2 || mode == 3 || mode == 8;
    box->setAttribute(Qt::WA_InputMethodEnabled, mode != 3);
    box->setInputMethodHints(latin ? Qt::ImhPreferLatin : Qt::ImhNone);
    box->setProperty("IMEMode", mode);
}

}  // namespace

void GridLayout::GridLayoutInit(const QString& name)
{
    LayoutName = name;
    for (ColLayout& c : LayoutCols) {
        const std::int16_t ime = c.IMEMode;  // the input mode stays as it was
        c = ColLayout{};
        c.IMEMode = ime;
    }
    LayoutCount = 0;
}

void GridLayout::GridLayoutAdd(const ColLayout& column)
{
    require(LayoutCount < Slots, "GridLayoutAdd: subscript out of range");
    LayoutCols[LayoutCount] = column;
    ++LayoutCount;
}

void GridLayout::GridLayoutApply()
{
    require(LayoutGrid, "GridLayoutApply: no grid");
    QTableWidget* g = LayoutGrid;
    g->setColumnCount(LayoutCount);
    // The grid's first row carries the captions, or its header does.
    if (!FixedHeading && LayoutCount > 0 && g->rowCount() == 0) g->setRowCount(1);
    for (int i = 0; i < LayoutCount; ++i) {
        const ColLayout& c = LayoutCols[i];
        const Qt::Alignment a = c.Align == QLatin1String("L")   ? Qt::AlignLeft | Qt::AlignVCenter
                                : c.Align == QLatin1String("R") ? Qt::AlignRight | Qt::AlignVCenter
                                                                : Qt::AlignCenter;
        if (FixedHeading) {
            QTableWidgetItem* head = g->horizontalHeaderItem(i);
            if (!head) g->setHorizontalHeaderItem(i, head = new QTableWidgetItem);
            head->setText(c.Caption);
            head->setTextAlignment(a);
        } else {
            QTableWidgetItem* cap = g->item(0, i);
            if (!cap) g->setItem(0, i, cap = new QTableWidgetItem);
            cap->setText(c.Caption);
        }
        g->setColumnWidth(i, c.Width / TwipsPerPixel);
        for (int r = 0; r < g->rowCount(); ++r) {
            QTableWidgetItem* it = g->item(r, i);
            if (!it) g->setItem(r, i, it = new QTableWidgetItem);
            it->setTextAlignment(a);
        }
    }
}

void GridLayout::GridEditCell()
{
    require(LayoutGrid && LayoutOwner, "GridEditCell: no grid or owner");
    QTableWidget* g = LayoutGrid;
    const int row = g->currentRow(), col = g->currentColumn();
    require(col < Slots, "GridEditCell: subscript out of range");
    if (row < 0 || col < 0) return;
    const ColLayout& c = LayoutCols[col];
    if (!c.Editable) return;

    // The box lies over the cell only while the cell is in view.
    g->scrollTo(g->model()->index(row, col));
    const QRect cell = g->visualRect(g->model()->index(row, col));
    if (c.EditorKind == QLatin1String("T")) {
        QLineEdit* box = LayoutOwner->tBox();
        require(box, "GridEditCell: the form has no text box");
        if (editor_ != box) {
            if (editor_) editor_->removeEventFilter(this);
            editor_ = box;
            box->installEventFilter(this);
        }
        QFont f = box->font();
        f.setFamily(g->font().family());
        f.setPointSizeF(g->font().pointSizeF());
        box->setFont(f);
        QWidget* parent = box->parentWidget() ? box->parentWidget() : g->window();
        const QPoint topLeft = g->viewport()->mapTo(parent, cell.topLeft());
        box->setGeometry(QRect(topLeft, cell.size()));
        box->setFrame(false);
        editRow_ = row;
        editCol_ = col;
        box->setVisible(true);
        box->raise();
        const QTableWidgetItem* it = g->item(row, col);
        box->setText(it ? it->text() : QString());
        applyImeMode(box, c.IMEMode);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    } else {
        QComboBox* cb = LayoutOwner->cbBox();
        require(cb, "GridEditCell: the form has no combo box");
        QWidget* parent = cb->parentWidget() ? cb->parentWidget() : g->window();
        const QPoint topLeft = g->viewport()->mapTo(parent, cell.topLeft());
        cb->setGeometry(topLeft.x(), topLeft.y(), cell.width(), cb->height());
        cb->setVisible(true);
        cb->raise();
        LayoutOwner->SetCombo(LayoutName);
        cb->setFocus(Qt::OtherFocusReason);
    }
}

void GridLayout::GridNextRow()
{
    require(LayoutGrid, "GridNextRow: no grid");
    QTableWidget* g = LayoutGrid;
    if (g->currentRow() >= g->rowCount() - 1) return;
    g->setCurrentCell(g->currentRow() + 1, g->currentColumn());
    GridEditCell();
}

bool GridLayout::commit()
{
    QTableWidget* g = LayoutGrid;
    // A number box's full-width digits become ASCII first: the cell shows,
    // and the screen reads, what is stored.
    ApplyInputConversion(editor_);
    const QString text = editor_->text();
    const int row = editRow_, col = editCol_;
    if (Accept && !Accept(row, col, text)) return false;
    QTableWidgetItem* it = g->item(row, col);
    if (!it) g->setItem(row, col, it = new QTableWidgetItem);
    it->setText(text);
    closing_ = true;
    editor_->hide();
    closing_ = false;
    editRow_ = editCol_ = -1;
    g->setFocus(Qt::OtherFocusReason);
    Q_EMIT cellCommitted(row, col, text);
    return true;
}

void GridLayout::drop()
{
    if (editRow_ < 0) return;
    editRow_ = editCol_ = -1;
    closing_ = true;
    editor_->hide();
    closing_ = false;
}

bool GridLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_ || editRow_ < 0) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Escape) {
            drop();
            LayoutGrid->setFocus(Qt::OtherFocusReason);
            return true;
        }
        const int code = keyCode(ke);
        if (code == KeyEnter || code == KeyDown) {
            const int row = editRow_, col = editCol_;
            if (commit()) {
                if (AfterCommit) AfterCommit(row, col);
                else GridNextRow();
            }
            return true;
        }
        if (code == KeyUp) return true;  // the box stays open
    } else if (event->type() == QEvent::FocusOut && !closing_) {
        // Leaving the box without Enter or Down loses what was typed; a
        // message over the window (a refused text) or another window is no
        // leaving: the box is still there when the window is back.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) drop();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kavro
