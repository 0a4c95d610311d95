#include "shell/SharedState.h"

namespace kavro {

bool PreviewMode = false;
std::int16_t DateMode = 0;
std::int16_t SeikyuLayout = 0;

}  // namespace kavro
