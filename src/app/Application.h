#pragma once

class QApplication;

namespace kavro {

// Fonts and Qt's own Japanese strings.
void SetUpApplication(QApplication& app);

// The whole program: single-instance test, splash, database, login, main menu.
int RunKavro(int argc, char** argv);

}  // namespace kavro
