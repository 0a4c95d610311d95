#include "master/LookupForm.h"

#include "platform/Twips.h"
#include "shell/Keys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace kavro {

namespace {

void ExecModal(LookupForm& form) { form.exec(); }
LookupShow g_show = &ExecModal;

}  // namespace

LookupShow SetLookupShow(LookupShow show)
{
    LookupShow old = g_show;
    g_show = show ? show : &ExecModal;
    return old;
}

LookupForm::LookupForm(Database& db) : QDialog(nullptr), db_(&db)
{
    setWindowTitle(QStringLiteral("さがす"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    list_ = new QTableWidget(this);
    list_->setObjectName(QStringLiteral("List"));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->verticalHeader()->setVisible(false);
    list_->verticalHeader()->setDefaultSectionSize(Px(255));
    list_->horizontalHeader()->setHighlightSections(false);
    hint_ = new QLabel(QStringLiteral("クリックで決定"), this);
    connect(list_, &QTableWidget::cellClicked, this, [this](int row, int) { List_Click(row); });
}

void LookupForm::placeGrid(int leftTw, int topTw, int widthTw, int heightTw)
{
    list_->setGeometry(TwipsRect(leftTw, topTw, widthTw, heightTw));
    hint_->setGeometry(TwipsRect(leftTw, topTw + heightTw + 60, 2400, 300));
}

int LookupForm::rowCount() const { return list_->rowCount(); }

void LookupForm::setGrid(const std::vector<LookupColumn>& layout, const LookupRows& rows)
{
    list_->clear();
    list_->setColumnCount(static_cast<int>(layout.size()));
    QStringList headings;
    bool hasHeadings = false;
    for (const LookupColumn& c : layout) {
        headings << c.heading;
        hasHeadings = hasHeadings || !c.heading.isEmpty();
    }
    list_->setHorizontalHeaderLabels(headings);
    list_->horizontalHeader()->setVisible(hasHeadings);
    for (int c = 0; c < static_cast<int>(layout.size()); ++c) {
        list_->setColumnWidth(c, Px(layout[c].widthTwips));
        if (auto* h = list_->horizontalHeaderItem(c)) h->setTextAlignment(Qt::AlignCenter);
    }
    list_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(layout.size()) && c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            item->setTextAlignment(layout[c].alignment);
            list_->setItem(r, c, item);
        }
}

void LookupForm::clearRows() { list_->setRowCount(0); }

void LookupForm::List_Click(int row)
{
    if (row < 0 || row >= list_->rowCount()) return;
    const QTableWidgetItem* item = list_->item(row, 0);
    choose(item ? item->text() : QString());
}

void LookupForm::choose(const QString& code)
{
    Selected = true;
    SelCode = code;
    hide();  // ends the caller's modal display
}

void LookupForm::resetToDesign() { clearRows(); }

void LookupForm::closeEvent(QCloseEvent* e)
{
    // The close box chooses nothing; Selected stays as init left it.
    resetToDesign();
    QDialog::closeEvent(e);
}

void LookupForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool RunLookup(LookupForm& form, QLineEdit* box, bool enter)
{
    g_show(form);
    if (!form.Selected) return false;
    box->setText(form.SelCode);
    if (enter) {
        box->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    }
    return true;
}

}  // namespace kavro
