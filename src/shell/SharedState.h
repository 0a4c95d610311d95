#pragma once
#include <cstdint>

namespace kavro {
extern bool PreviewMode;
extern std::int16_t DateMode;
extern std::int16_t SeikyuLayout;
}  // namespace kavro
