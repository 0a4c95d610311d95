/*
 * Reads and writes the numbered text rows of the two settings tables for the settings screen, the
 * password change and the row editor. They share ReadSettingRow, which tells a missing row from an
 * empty one, and WriteSettingRow, which adds or updates. The login password row has its own path:
 * a hash of the trimmed text goes in, and the editor gets back a mask.
 */
#include "shell/SettingsRows.h"

#include "platform/Text.h"

#include "shell/Dialogs.h"
#include "shell/LoginPassword.h"
#include "shell/SharedState.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

QString tableName(SettingsTable t)
{
    // SQL cannot bind a table name as a parameter, so the spliced name comes from the enum and not
    // from text passed in.
    return t == SettingsTable::zSysFunc ? QStringLiteral("zSysFunc") : QStringLiteral("UserOP");
}

}  // namespace

std::optional<QString> ReadSettingRow(Database& db, SettingsTable table, std::int64_t code)
{
    Statement st = db.prepare(QStringLiteral("SELECT contents FROM %1 WHERE Code=?").arg(tableName(table)));
    st.bind(1, static_cast<long long>(code));
    if (!st.step()) return std::nullopt;
    return NullToStr(st.value(0));
}

void WriteSettingRow(Database& db, SettingsTable table, std::int64_t code, const QString& text)
{
    const QString t = tableName(table);
    const long long c = code;
    // An UPDATE that touches no row means the code is missing, and only then is the row inserted.
    if (db.exec(QStringLiteral("UPDATE %1 SET contents=? WHERE Code=?").arg(t), {EmptyToSpace(text), c}) == 0)
        db.exec(QStringLiteral("INSERT INTO %1 (Code, contents) VALUES (?, ?)").arg(t), {c, EmptyToSpace(text)});
}

EtcRows LoadEtcRows(Database& db)
{
    EtcRows r;
    r.closingDay = ReadSettingRow(db, SettingsTable::zSysFunc, 1);
    r.printMode = ReadSettingRow(db, SettingsTable::zSysFunc, 2);
    r.readingDay = ReadSettingRow(db, SettingsTable::zSysFunc, 3);
    return r;
}

void SaveEtcRows(Database& db, const QString& closingDay, const QString& printMode, const QString& readingDay)
{
    // The three rows change together or not at all. PreviewMode is set after the commit, so a
    // write that throws leaves it as it was.
    Transaction t(db);
    WriteSettingRow(db, SettingsTable::zSysFunc, 1, closingDay);
    WriteSettingRow(db, SettingsTable::zSysFunc, 2, printMode);
    WriteSettingRow(db, SettingsTable::zSysFunc, 3, readingDay);
    t.commit();
    // The new print mode holds at once, without a restart.
    PreviewMode = NumVal(printMode) == 1;
}

void ChangePassword(Database& db)
{
    const QString answer = Request(QStringLiteral("パスワードを入力します。"), QString(), true);
    // An empty answer ends here and keeps the stored password.
    if (answer.isEmpty()) return;
    const QString masked(answer.size(), u'*');
    if (!Confirm(masked + QStringLiteral("で更新します。"), QStringLiteral("はい"), QStringLiteral("いいえ"))) return;
    // The login reads the stored password trimmed, so the hash is of the
    // trimmed text: what opens the login is what it always was.
    WriteSettingRow(db, SettingsTable::zSysFunc, LoginPasswordRow, HashLoginPassword(TrimBlanks(answer)));
}

namespace {

std::optional<std::int64_t> editorCode(const QString& codeText)
{
    const auto code = CheckedLong(codeText);
    if (!code) Alert(QStringLiteral("コードは整数で入力してください。"));
    return code;
}

}  // namespace

bool IsLoginPasswordCode(const QString& codeText)
{
    // Calls CheckedLong directly and not editorCode, so text that is no valid code gives false
    // without a message.
    const auto code = CheckedLong(codeText);
    return code && *code == LoginPasswordRow;
}

EditorRow LoadEditorRow(Database& db, const QString& codeText)
{
    EditorRow r;
    const auto code = editorCode(codeText);
    if (!code) {
        r.refused = true;
        return r;
    }
    const auto text = ReadSettingRow(db, SettingsTable::zSysFunc, *code);
    r.found = text.has_value();
    r.masked = *code == LoginPasswordRow;
    // The stored hash never reaches the box: non-empty text becomes the mask. A missing row leaves
    // contents empty and found false.
    if (text) r.contents = r.masked ? (text->isEmpty() ? QString() : MaskedPasswordPlaceholder()) : *text;
    return r;
}

bool SaveEditorRow(Database& db, const QString& codeText, const QString& contents, bool untouched)
{
    const auto code = editorCode(codeText);
    if (!code) return false;
    if (*code == LoginPasswordRow) {
        // Hashing the untouched mask would make the mask itself the password. With no row there is
        // nothing to keep, so the box's text is hashed and the row added.
        const bool exists = ReadSettingRow(db, SettingsTable::zSysFunc, *code).has_value();
        if (untouched && exists) return true;  // the mask shown, not a new password
        WriteSettingRow(db, SettingsTable::zSysFunc, *code, HashLoginPassword(TrimBlanks(contents)));
        return true;
    }
    WriteSettingRow(db, SettingsTable::zSysFunc, *code, contents);
    return true;
}

QString MaskedPasswordPlaceholder()
{
    return QStringLiteral("********");
}

}  // namespace kavro
