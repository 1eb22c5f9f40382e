/*
 * Drives one explosion from its engine callbacks: enabling it counts it and plays its sound, and a
 * trigger contact with an object tagged Enemy goes to PropKill with a push direction. The count is
 * a single static shared by all instances, raised in OnEnable and lowered in OnDisable, so the two
 * must stay paired.
 */
#include "game/world/explosion_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/level_manager.h"
#include "game/progress/save_manager.h"
#include "game/world/prop_kill.h"

namespace Torvex {

void ExplosionController::OnEnable() {
  ++existing_;
  if (audioSource) PlaySound();
}

void ExplosionController::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& hit = other.gameObject();
  if (!hit.CompareTag("Enemy")) return;
  // Only x and z are used: n = (0.6, 0, 0.8) gives the direction (0.6, 1, 0.8), about 1.41 long
  // and so not a unit vector.
  const engine::Vec3 n = PushNormal(transform().position(), hit.transform().position());
  // Thrown up (vertical part always 1) and away from the centre.
  PropKill(hit, {n.x, 1, n.z}, pushbackForce);
}

void ExplosionController::PlaySound() {
  if (!audioSource) return;
  const bool replay = LevelManager::instance && LevelManager::instance->won;
  // The clip is set even with the sound off; only the playing depends on the setting.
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
