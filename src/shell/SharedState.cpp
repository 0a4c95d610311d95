#include "shell/SharedState.h"

namespace kavro {
// Set at start-up from the settings rows; PreviewMode also when the print mode is saved.
bool PreviewMode = false;
std::int16_t DateMode = 0;
std::int16_t SeikyuLayout = 0;
}  // namespace kavro
