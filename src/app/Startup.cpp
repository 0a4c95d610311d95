/*
 * Takes the program from the splash to a menu ready to show, in an order where each step needs the
 * one before: open the database, upgrade its schema, read the settings, publish them to the shared
 * variables, check the password, register the screens. The failures handled here close the
 * database if it was opened, set the outcome and return nullptr.
 */
#include "app/Startup.h"

#include "app/Opening_frm.h"
#include "app/main_menu.h"
#include "shell/Dialogs.h"
#include "shell/LoginPassword.h"
#include "shell/SharedState.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <QApplication>
#include <QMessageBox>

namespace kavro {

// An empty table and a missing row differ. With no rows in UserOP dateMode keeps its 0, but with
// rows and none coded 1 it becomes 2. Should a code occur twice, the row read last wins; a NULL
// code counts as 0 and matches nothing.
StartupSettings ReadStartupSettings(Database& db)
{
    StartupSettings s;
    {
        Statement st = db.prepare(QStringLiteral("SELECT Code, contents FROM zSysFunc ORDER BY Code"));
        bool any = false;
        bool hasRow2 = false, hasRow100 = false;
        QString row2, row100;
        while (st.step()) {
            any = true;
            const std::int64_t code = NullToZero(st.value(0)).toInt64();
            const QString text = NullToStr(st.value(1));
            if (code == 123) {
                s.loginPassword = text;
                s.hasLoginRow = true;
            }
            if (code == 2) { hasRow2 = true; row2 = text; }
            if (code == 100) { hasRow100 = true; row100 = text; }
        }
        if (any) {
            s.previewMode = hasRow2 && NumVal(row2) == 1;
            s.seikyuLayout = hasRow100 ? ToInt(TrimStr(NumVal(row100))) : 0;
        }
    }
    {
        Statement st = db.prepare(QStringLiteral("SELECT Code, contents FROM UserOP ORDER BY Code"));
        bool any = false;
        bool hasRow1 = false;
        QString row1;
        while (st.step()) {
            any = true;
            if (NullToZero(st.value(0)).toInt64() == 1) {
                hasRow1 = true;
                row1 = NullToStr(st.value(1));
            }
        }
        if (any) s.dateMode = hasRow1 ? ToInt(TrimStr(NumVal(row1))) : 2;
    }
    return s;
}

// The row test comes first, so without row 123 the answer is never compared with the empty default
// password.
bool LoginAllowed(const StartupSettings& s, const QString& answer)
{
    return s.hasLoginRow && CheckLoginPassword(s.loginPassword, answer);
}

void ApplyStartupSettings(const StartupSettings& s)
{
    PreviewMode = s.previewMode;
    SeikyuLayout = s.seikyuLayout;
    DateMode = s.dateMode;
}

QString NoLoginRowMessage()
{
    return QStringLiteral("ログインパスワードの設定（zSysFunc の 123）がデータベースにないため、ログインできません。\n"
                          "作業フォルダで kavro-setup を実行して、新しいパスワードを設定してください。");
}

namespace {

void fatal(const OpenDbError& err)
{
    // The one place that uses the system message box.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("エラー"), OpenDbErrorText(err), QMessageBox::Ok);
    box.exec();
}

}  // namespace

std::unique_ptr<main_menu> StartKavro(const QString& dir, StartOutcome* outcome, bool splash)
{
    // Callers may pass no outcome pointer, as RunKavro does.
    const auto done = [&](StartOutcome o) { if (outcome) *outcome = o; };
    if (splash) {
        Opening_frm opening;
        opening.exec();
    }
    // An error marked as told has already been shown, so the message box is skipped for it.
    if (auto err = OpenDb(dir)) {
        if (!err->told) fatal(*err);
        done(StartOutcome::DatabaseFailed);
        return nullptr;
    }
    // Must precede ReadStartupSettings, whose queries run on the upgraded schema. It stands
    // outside the try below, so an exception from it goes to the caller.
    UpgradeSchema(MainDb());

    auto menu = std::make_unique<main_menu>();
    StartupSettings settings;
    try {
        settings = ReadStartupSettings(MainDb());
    } catch (const DbError& e) {
        fatal({e.code(), QStringLiteral("SQLCipher"), e.message(), false});
        CloseDb();
        done(StartOutcome::DatabaseFailed);
        return nullptr;
    }
    // Reached only after a complete read; a DbError above leaves the shared variables untouched.
    ApplyStartupSettings(settings);
    if (!settings.hasLoginRow) {
        Alert(NoLoginRowMessage());
        CloseDb();
        QApplication::processEvents();
        done(StartOutcome::NoLoginRow);
        return nullptr;
    }

    const QString answer = Request(QStringLiteral("パスワードを入力してください。"), QString(), true);
    if (!LoginAllowed(settings, answer)) {
        Alert(QStringLiteral("パスワードが異なります。"));
        CloseDb();
        QApplication::processEvents();
        done(StartOutcome::WrongPassword);
        return nullptr;
    }
    // Only a warning: the menu still opens, so the data can be looked at.
    if (const auto problem = DatabaseWriteProblem(MainDb()))
        Alert(QStringLiteral("このデータベースには保存できません。入力しても保存されません。\n") + *problem);
    // This stores factories only; each screen is built when it is first opened.
    RegisterScreens(*menu);
    done(StartOutcome::MenuReady);
    return menu;
}

}  // namespace kavro
