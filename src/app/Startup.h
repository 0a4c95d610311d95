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
    bool previewMode = false;
    std::int16_t seikyuLayout = 0;
    std::int16_t dateMode = 0;
};

// Reads zSysFunc (rows 2, 100, 123) and UserOP (row 1) as start-up does.
StartupSettings ReadStartupSettings(Database& db);
// Sets PreviewMode, SeikyuLayout and DateMode.
void ApplyStartupSettings(const StartupSettings& s);

enum class StartOutcome { MenuReady, DatabaseFailed, WrongPassword };

// Runs the start-up in `dir` (the folder of Kavro.MDB). On success the main
// menu is returned, built but not yet shown; otherwise nullptr, after the
// fatal message or "パスワードが異なります。" has been shown and the database closed.
std::unique_ptr<main_menu> StartKavro(const QString& dir, StartOutcome* outcome = nullptr, bool splash = true);

// Puts every screen and prompt that exists into the menu.
void RegisterScreens(main_menu& menu);

}  // namespace kavro
