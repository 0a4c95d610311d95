/*
 * One entry form that serves several code tables, one at a time. The layout fixes four boxes, and
 * init points the rules, title and lookup at the table asked for. OpenCodeTable keeps a single
 * window and switches its table on later calls.
 */
#include "master/ms_frm.h"

#include "master/LookupImage.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

#include <QPointer>
#include <QPushButton>

namespace kavro {

namespace {

// The order of the boxes sets the indexes used below: 0 code, 1 reading, 2 name, 3 short name.
MasterLayout CodeTableLayout()
{
    MasterLayout l{QString(),
                   QString(),
                   {{QStringLiteral("ｺｰﾄﾞ"), 3, false, InputMode::ImeOff, 600},
                    {QStringLiteral("ﾌﾘｶﾞﾅ"), 10, false, InputMode::HalfKana, 1500},
                    {QStringLiteral("名称"), 20, false, InputMode::Hiragana, 2700},
                    {QStringLiteral("略称"), 10, false, InputMode::Hiragana, 1500}},
                   4, 6, 5};
    l.stepButtons = false;
    l.lookupOption = QString();
    return l;
}

}  // namespace

ms_frm::ms_frm(Database& db, QWidget* parent) : MasterScreen(std::make_unique<CodeTableRules>(db), CodeTableLayout(), parent)
{
    setObjectName(QStringLiteral("ms_frm"));
    // An empty name copied into the short name when that is blank.
    keys().onEnter(ebox(2), [this](QLineEdit*) {
        CopyIfBlank(ebox(2), ebox(3));
        return AfterEnter::Next;
    });
    // Enter in the short name saves at once.
    keys().onEnter(ebox(3), [this](QLineEdit*) {
        Btn_Click(2);
        SelectText(ebox(0));
        // SelectText has already chosen the code box, so the key handler must not move on.
        return AfterEnter::Stay;
    });
}

ms_frm::ms_frm() : ms_frm(MainDb()) {}

void ms_frm::init(const QString& table)
{
    table_ = table;
    // An unknown table leaves the form cleared and disabled; the next known one enables it again.
    // FindCodeTable's result is used only when ok.
    const bool ok = codeRules().use(table);
    setWindowTitle(codeRules().title());
    setLookupTable(ok ? FindCodeTable(table)->table : QString());
    for (int i = 0; i < boxCount(); ++i) ebox(i)->setEnabled(ok);
    for (int i = 0; i < 3; ++i) Btn(i)->setEnabled(ok);
    F6(0)->setEnabled(ok);
    if (!ok) {
        ClearForm(this);
        return;
    }
    ClrScreen();
    SelectText(ebox(0));
}

void ms_frm::init() { init(table_); }

ms_frm* OpenCodeTable(const QString& table)
{
    // Closing deletes the form and the QPointer turns null, so the next call builds a new one.
    // Callers must not keep the returned pointer past that.
    static QPointer<ms_frm> form;
    if (!form) {
        form = new ms_frm;
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->show();
    form->init(table);
    form->raise();
    form->activateWindow();
    return form;
}

}  // namespace kavro
