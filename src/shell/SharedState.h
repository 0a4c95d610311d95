#pragma once
// Settings of the installation that every screen reads, loaded at start-up.
#include <cstdint>

namespace kavro {

extern bool PreviewMode;
extern std::int16_t DateMode, SeikyuLayout;

}  // namespace kavro
