#include "shell/Focus.h"

#include "platform/Sjis.h"
#include "shell/Utility.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVariant>
#include <algorithm>

namespace kavro {

namespace {

constexpr char kTabIndex[] = "kavroTabIndex";
constexpr char kMaxLength[] = "kavroMaxLength";

// Controls whose children are their own inner parts, not controls of the form.
bool isWholeControl(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QTabBar*>(w)
        || (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w));
}

void collect(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            out << w;
            if (QWidget* inner = area->widget()) {
                out << inner;
                collect(inner, out);
            }
            continue;
        }
        out << w;
        if (!isWholeControl(w)) collect(w, out);
    }
}

// Only text boxes, combo boxes and command buttons are ever given the focus.
bool isCandidate(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QPushButton*>(w);
}

QWidget* candidateAt(const QList<QWidget*>& controls, int tab)
{
    for (QWidget* w : controls)
        if (tabIndex(w) == tab && isCandidate(w)) return w;
    return nullptr;
}

void giveFocus(QWidget* w)
{
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        SelectText(box);
        return;
    }
    // A disabled control refuses the focus quietly; the focus stays.
    w->setFocus(Qt::OtherFocusReason);
}

// The search of both moves. `step` is +1 or -1. A position held by no
// candidate sends the search to position 0; a hidden candidate passes it on
// in the direction of the move. Once position 0 itself gives nothing, the
// search goes on forward from there and ends, leaving the focus where it
// is, after the last position: without that, a form whose position 0 is a
// label, or whose candidates are all hidden, would never end the search.
void moveFocus(QWidget* form, int target, int step)
{
    if (!form) return;
    const QList<QWidget*> controls = FormControls(form);
    int last = -1;
    for (QWidget* w : controls) last = std::max(last, tabIndex(w));

    bool onward = false;
    for (;;) {
        if (onward && target > last) return;
        QWidget* w = candidateAt(controls, target);
        if (w && !w->isHidden()) {
            giveFocus(w);
            return;
        }
        if (target == 0) onward = true;
        if (onward) ++target;
        else if (!w) target = 0;
        else target += step;
    }
}

}  // namespace

void setTabIndex(QWidget* control, int tab)
{
    control->setProperty(kTabIndex, tab);
}

int tabIndex(const QWidget* control)
{
    const QVariant v = control->property(kTabIndex);
    return v.isValid() ? v.toInt() : -1;
}

void setMaxLength(QLineEdit* box, int bytes)
{
    box->setProperty(kMaxLength, std::max(0, bytes));
}

int maxLength(const QLineEdit* box)
{
    return box->property(kMaxLength).toInt();
}

QList<QWidget*> FormControls(QWidget* form)
{
    QList<QWidget*> out;
    if (form) collect(form, out);
    return out;
}

void ApplyTabOrder(QWidget* form)
{
    QList<QWidget*> ordered;
    for (QWidget* w : FormControls(form))
        if (tabIndex(w) >= 0) ordered << w;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QWidget* a, const QWidget* b) { return tabIndex(a) < tabIndex(b); });
    for (qsizetype i = 1; i < ordered.size(); ++i) QWidget::setTabOrder(ordered[i - 1], ordered[i]);
}

void NextFocus(QWidget* form, int tab)
{
    moveFocus(form, tab + 1, +1);
}

void PrevFocus(QWidget* form, int tab)
{
    moveFocus(form, tab > 0 ? tab - 1 : 0, -1);
}

void FocusControl(QWidget* form, int index)
{
    const QList<QWidget*> controls = FormControls(form);
    if (index < 0 || index >= controls.size()) return;
    controls[index]->setFocus(Qt::OtherFocusReason);
}

void ClearForm(QWidget* form)
{
    for (QWidget* w : FormControls(form)) {
        if (auto* box = qobject_cast<QLineEdit*>(w)) box->clear();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) memo->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentIndex(-1);
    }
}

void LimitText(QLineEdit* box)
{
    if (!box) return;
    const int n = maxLength(box);
    if (n == 0) return;
    const QString text = box->text();
    // Only a text that is too long is replaced, so the undo history and the
    // cursor of a box within its length are kept.
    if (SjisLength(text) > n) box->setText(LeftByte(text, n));
}

void SelectText(QLineEdit* box)
{
    if (!box) return;
    box->setFocus(Qt::OtherFocusReason);
    box->setSelection(0, static_cast<int>(box->text().size()));
}

void CopyIfBlank(const QLineEdit* src, QLineEdit* dst)
{
    if (!src || !dst || HasValue(dst->text())) return;
    dst->setText(src->text());
    LimitText(dst);
}

namespace {

// The mark: a frame inside the control's edge in a darker highlight colour.
void drawFocusMark(QPainter* painter, const QStyleOption* option, const QRectF& rect)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(option->palette.color(QPalette::Highlight).darker(130), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->restore();
}

class FocusMarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (!(option->state & State_HasFocus)) return;
        if (element == CE_PushButton) {
            drawFocusMark(painter, option, QRectF(option->rect).adjusted(3.5, 3.5, -3.5, -3.5));
        } else if (element == CE_RadioButton || element == CE_CheckBox) {
            // Around the indicator and its caption, which may be much
            // narrower than the control.
            const bool radio = element == CE_RadioButton;
            const QRect mark = subElementRect(radio ? SE_RadioButtonIndicator : SE_CheckBoxIndicator, option, widget)
                                   .united(subElementRect(radio ? SE_RadioButtonFocusRect : SE_CheckBoxFocusRect, option, widget))
                                   .adjusted(-2, -2, 2, 2)
                                   .intersected(option->rect);
            drawFocusMark(painter, option, QRectF(mark).adjusted(1, 1, -1, -1));
        }
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ComboBox && (option->state & State_HasFocus))
            drawFocusMark(painter, option, QRectF(option->rect).adjusted(2.5, 2.5, -2.5, -2.5));
    }
};

}  // namespace

void InstallFocusMarks()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (dynamic_cast<FocusMarkStyle*>(QApplication::style())) return;
    QApplication::setStyle(new FocusMarkStyle(QApplication::style()->name()));
}

}  // namespace kavro
