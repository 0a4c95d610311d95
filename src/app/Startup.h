#pragma once
// The start-up after the single-instance test: splash, database, schema
// upgrade, shared settings, login; then the main menu.
#include "platform/Database.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace kavro {

class main_menu;

struct StartupSettings {
    QString loginPassword;  // the stored form of row 123, trimmed
    bool hasLoginRow = false;  // row 123 exists
    bool previewMode = false;
    std::int16_t seikyuLayout = 0;
    std::int16_t dateMode = 0;
};

// Reads zSysFunc (rows 2, 100, 123) and UserOP (row 1) as start-up does.
StartupSettings ReadStartupSettings(Database& db);
// Whether the typed answer opens the login: the login row must exist and
// the answer match it.
bool LoginAllowed(const StartupSettings& s, const QString& answer);
// Sets PreviewMode, SeikyuLayout and DateMode.
void ApplyStartupSettings(const StartupSettings& s);

enum class StartOutcome { MenuReady, DatabaseFailed, WrongPassword, NoLoginRow };

// A settings table without its login row opens for nobody: the row is
// missing only from a damaged or tampered file, and an empty stored
// password would let anyone in.
QString NoLoginRowMessage();

// Runs the start-up in `dir` (the folder of Kavro.MDB). On success the main
// menu is returned, built but not yet shown, after a warning when nothing
// can be saved in the database ("保存できません" with the reason); otherwise
// nullptr, after the fatal message, the message of a missing login row or
// "パスワードが異なります。" has been shown and the database closed.
std::unique_ptr<main_menu> StartKavro(const QString& dir, StartOutcome* outcome = nullptr, bool splash = true);

// Puts every screen and prompt that exists into the menu.
void RegisterScreens(main_menu& menu);

}  // namespace kavro
