#pragma once
// The settings rows (zSysFunc, UserOP: a numeric code and a text) and the
// three ways the shell changes them: the settings screen, the password
// change and the settings-row editor.
#include "platform/Database.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace kavro {

enum class SettingsTable { zSysFunc, UserOP };

// The row's text through NullToStr; nullopt when the row is missing.
std::optional<QString> ReadSettingRow(Database& db, SettingsTable table, std::int64_t code);
// Adds the row when missing, otherwise edits it; empty text is stored as one blank.
void WriteSettingRow(Database& db, SettingsTable table, std::int64_t code, const QString& text);

// The settings screen's three rows; a missing row is nullopt (its box keeps its text).
struct EtcRows {
    std::optional<QString> closingDay;  // zSysFunc 1
    std::optional<QString> readingDay;  // zSysFunc 3
    std::optional<QString> printMode;   // zSysFunc 2
};
EtcRows LoadEtcRows(Database& db);
// Writes rows 1, 2, 3 in that order (one transaction); PreviewMode follows row 2 at once.
void SaveEtcRows(Database& db, const QString& closingDay, const QString& printMode, const QString& readingDay);

// The menu's "パスワード": asks for the new password, confirms it masked and
// stores it as the login hash. Adds row 123 when the database lacks it.
void ChangePassword(Database& db);

// The settings-row editor. The code is the whole number typed, refused
// (with a message) when it is not one or lies outside the column's range.
struct EditorRow {
    bool refused = false;   // the code was refused; nothing was read
    bool found = false;     // the row exists
    QString contents;       // what the contents box shows
    bool masked = false;    // the login password row: shown masked
};
EditorRow LoadEditorRow(Database& db, const QString& codeText);
// Saves the contents box into the row of the code, adding the row when
// missing. The login password row is stored as its hash; `untouched` says
// the box still holds the mask it was loaded with, which keeps the password.
// False when the code was refused.
bool SaveEditorRow(Database& db, const QString& codeText, const QString& contents, bool untouched);
// True when the code box names the login password row.
bool IsLoginPasswordCode(const QString& codeText);

// The row code that holds the login password.
constexpr std::int64_t LoginPasswordRow = 123;
// What the editor shows for a login password that is set (never the hash).
QString MaskedPasswordPlaceholder();

}  // namespace kavro
