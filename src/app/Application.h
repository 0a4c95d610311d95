#pragma once

namespace kavro {

// The whole program: single-instance test, splash, database, login, main menu.
int RunKavro(int argc, char** argv);

}  // namespace kavro
