/*
 * Enters the start-up components in the engine's shared type registry under the names content
 * uses, plus one static.
 */
#include "game/flow/startup_types.h"

#include <nlohmann/json.hpp>

#include "engine/core/reflect.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_music.h"
#include "game/flow/loading_screen.h"
#include "game/flow/sound_cue.h"

namespace Torvex {

void RegisterStartupTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.RegisterComponent<LoadingScreen>("LoadingScreen");
  registry.RegisterComponent<LevelMusic>("LevelMusic");
  registry.RegisterComponent<SoundCue>("SoundCue");
  registry.RegisterComponent<GameManager>("GameManager");
  // The lambda reads firstOpen at each query, so a tool sees its present value.
  registry.RegisterStatic("GameManager", "firstOpen", [] { return nlohmann::json(GameManager::firstOpen); });
}

}  // namespace Torvex
