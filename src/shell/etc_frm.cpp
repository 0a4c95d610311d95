/*
 * Builds the small settings window and moves three values between its boxes and the settings rows
 * of the main database. The constructor only lays out the controls and ties up keys and buttons;
 * init() fills the boxes and needs the database open, and Save() writes them back. The box numbers
 * 0, 1 and 2 link the row table, init() and Save(), so they must change together.
 */
#include "shell/etc_frm.h"

#include "platform/Twips.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/SettingsRows.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace kavro {

etc_frm::etc_frm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("etc_frm"));
    setWindowTitle(QStringLiteral("その他"));
    setFixedSize(Px(6600), Px(2700));
    const QFont font(QStringLiteral("ＭＳ Ｐゴシック"), 11);
    setFont(font);

    struct Row { const char* label; const char* note; };
    const Row rows[3] = {
        {"得意先　締日", "得意先登録時にデフォルトで表示"},
        {"検針日", nullptr},
        {"印刷設定", "0 = 直接印刷　　　1 = 表示後印刷"},
    };
    for (int i = 0; i < 3; ++i) {
        // The tops are 300, 840 and 1380, so the last row ends at 1740, above the buttons at 1950.
        const int top = 300 + i * 540;
        auto* l = new QLabel(QString::fromUtf8(rows[i].label), this);
        l->setGeometry(TwipsRect(300, top, 1500, 360));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The labels hold the first tab positions, as on the old form.
        setTabIndex(l, i);
        // 3 + i continues after the labels' 0 to 2 and leaves 6 and 7 to the buttons.
        ebox_[i] = new TextBox(this, 3 + i, 2);
        ebox_[i]->setObjectName(QStringLiteral("ebox_%1").arg(i));
        ebox_[i]->setGeometry(TwipsRect(1920, top, 600, 360));
        ebox_[i]->setAlignment(Qt::AlignRight);
        ebox_[i]->setAttribute(Qt::WA_InputMethodEnabled, false);
        if (rows[i].note) {
            auto* n = new QLabel(QString::fromUtf8(rows[i].note), this);
            n->setGeometry(TwipsRect(2700, top, 3800, 360));
        }
    }
    btn_[1] = new QPushButton(QStringLiteral("保存"), this);
    btn_[1]->setObjectName(QStringLiteral("Btn_1"));
    btn_[1]->setGeometry(TwipsRect(4500, 1950, 1500, 480));
    setTabIndex(btn_[1], 6);
    btn_[0] = new QPushButton(QStringLiteral("キャンセル"), this);
    btn_[0]->setObjectName(QStringLiteral("Btn_0"));
    btn_[0]->setGeometry(TwipsRect(600, 1950, 1500, 480));
    setTabIndex(btn_[0], 7);

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    // Enter in the print mode box goes to "保存" without saving.
    keys_->onEnter(ebox_[2], [this](QLineEdit*) {
        btn_[1]->setFocus();
        return AfterEnter::Stay;
    });
    // Saving leaves the window open; only the other button closes it, without writing.
    connect(btn_[1], &QPushButton::clicked, this, &etc_frm::Save);
    connect(btn_[0], &QPushButton::clicked, this, &QWidget::close);

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void etc_frm::init()
{
    const EtcRows r = LoadEtcRows(MainDb());
    // The boxes are cleared only when all three rows are missing. If just some are, the others are
    // filled and a box without a row keeps its present text.
    if (!r.closingDay && !r.readingDay && !r.printMode) {
        for (TextBox* b : ebox_) b->clear();
    } else {
        if (r.closingDay) ebox_[0]->setText(*r.closingDay);
        if (r.readingDay) ebox_[1]->setText(*r.readingDay);
        if (r.printMode) ebox_[2]->setText(*r.printMode);
    }
    SelectText(ebox_[0]);
}

void etc_frm::Save()
{
    // The order is box 0, 2, 1, not that of the screen: the print mode comes before the reading
    // day. All three are strings, so the compiler would not notice a swap.
    SaveEtcRows(MainDb(), ebox_[0]->text(), ebox_[2]->text(), ebox_[1]->text());
}

}  // namespace kavro
