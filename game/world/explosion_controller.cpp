#include "game/world/explosion_controller.h"

#include "game/flow/level_manager.h"
#include "game/progress/save_manager.h"

namespace Torvex {

void ExplosionController::PlaySound() {
  if (!audioSource) return;
  const bool replay = LevelManager::instance && LevelManager::instance->won;
  audioSource->clip = replay ? explosionReplay : explosionSlowMo;
  if (SaveManager::SoundOn() == 1) audioSource->Play();
}

void ExplosionController::Reflect(engine::TypeBuilder<ExplosionController>& t) {
  t.Field("pushbackForce", &ExplosionController::pushbackForce)
      .Field("audioSource", &ExplosionController::audioSource)
      .Field("explosionSlowMo", &ExplosionController::explosionSlowMo)
      .Field("explosionReplay", &ExplosionController::explosionReplay)
      .Operation("PlaySound", &ExplosionController::PlaySound);
}

}  // namespace Torvex
