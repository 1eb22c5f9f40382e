/*
 * Installs the autopilot first, then enters the three debug components in the engine's type
 * registry, each under a string equal to its class name, the name by which the registry knows it.
 */
#include "game/devtools/devtools_types.h"

#include "engine/core/reflect.h"
#include "game/devtools/autopilot.h"
#include "game/devtools/level_select_debug.h"
#include "game/devtools/level_select_debugger_controller.h"
#include "game/devtools/mediator_debug_controller.h"

namespace Torvex {

void RegisterDevtoolsTypes() {
  InstallAutopilot();
  auto& registry = engine::TypeRegistry::Get();
  registry.RegisterComponent<LevelSelectDebuggerController>("LevelSelectDebuggerController");
  registry.RegisterComponent<LevelSelectDebug>("LevelSelectDebug");
  registry.RegisterComponent<MediatorDebugController>("MediatorDebugController");
}

}  // namespace Torvex
