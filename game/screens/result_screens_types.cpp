/*
 * Enters the three result screen components in the engine's type registry, each under a string
 * equal to its class name, in one straight pass.
 */
#include "game/screens/result_screens_types.h"

#include "engine/core/reflect.h"
#include "game/screens/lose_canvas.h"
#include "game/screens/retry_level_canvas.h"
#include "game/screens/win_canvas.h"

namespace Torvex {

void RegisterResultScreensTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.RegisterComponent<WinCanvas>("WinCanvas");
  registry.RegisterComponent<LoseCanvas>("LoseCanvas");
  registry.RegisterComponent<RetryLevelCanvas>("RetryLevelCanvas");
}

}  // namespace Torvex
