#include "game/devtools/devtools_types.h"

#include "game/devtools/autopilot.h"

namespace Torvex {

void RegisterDevtoolsTypes() { InstallAutopilot(); }

}  // namespace Torvex
