// Kept apart so that the engine itself needs nothing of the shared number
// formatting or the message dialog until a detail table is engaged.
#include "output/PB.h"

#include "shell/Dialogs.h"
#include "shell/Utility.h"

namespace kavro {

void PbEngine::UseStandardDetailServices()
{
    PbFormatRight = [](Currency v, const QString& f) { return FormatRight(v, f); };
    PbAlert = [](const QString& m) { Alert(m); };
}

}  // namespace kavro
