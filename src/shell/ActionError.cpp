/*
 * Turns exceptions that leave an action into a message, so that the program goes on. RunAction
 * catches them around one step and tells its caller by the result; notify catches those that reach
 * the event loop. Both hand them to ShowActionError, which words a DbError through DbErrorMessage
 * and other exceptions by their what() text.
 */
#include "shell/ActionError.h"

#include "platform/Database.h"
#include "shell/Dialogs.h"
#include "shell/Focus.h"

#include <cstdio>

namespace kavro {

// An unlisted code gives an empty string, on which DbErrorMessage leaves out the cause line.
QString DbErrorCause(int code)
{
    switch (code) {
    case 4: return QStringLiteral("処理が途中で取り消されました。");
    case 5:
    case 6: return QStringLiteral("データベースがほかのプログラムに使われています。");
    case 8: return QStringLiteral("データベースが読み取り専用です。");
    case 10: return QStringLiteral("ディスクの読み書きに失敗しました。");
    case 11:
    case 26: return QStringLiteral("データベースが壊れています。");
    case 13: return QStringLiteral("ディスクがいっぱいです。");
    case 14: return QStringLiteral("データベースのファイルかフォルダに書き込めません。");
    default: return {};
    }
}

QString DbErrorMessage(const DbError& e)
{
    QString text = QStringLiteral("データベースのエラーのため、この操作は取り消されました。書き込まれたものはありません。\n");
    const QString cause = DbErrorCause(e.code());
    if (!cause.isEmpty()) text += cause + u'\n';
    // The engine's text goes in last, so a percent sign and digit inside it are not taken for a
    // place marker.
    return text + QStringLiteral("エラー番号 %1: %2").arg(e.code()).arg(e.message());
}

void ShowActionError(const std::exception& e)
{
    try {
        // On a pointer, dynamic_cast gives null for another type instead of throwing.
        if (const auto* db = dynamic_cast<const DbError*>(&e)) Alert(DbErrorMessage(*db));
        else Alert(QStringLiteral("エラーが発生しました。この操作は取り消されました。\n") + QString::fromUtf8(e.what()));
    } catch (const std::exception& again) {
        // The dialog itself failed: the error must not end the program.
        std::fprintf(stderr, "kavro: %s (%s)\n", e.what(), again.what());
    }
}

bool RunAction(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        ShowActionError(e);
        return false;
    }
}

KavroApplication::KavroApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallFocusMarks();
}

bool KavroApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowActionError(e);
        return true;
    }
}

}  // namespace kavro
