/*
 * Passes hits on the boss's zones to its health and answers hits on its vital points.
 * BossHitHandler spawns blood and forwards the damage to a BossHealth that several zones can
 * share. BossVitalPointHandler plays a sound and hides its object, but takes no health itself.
 */
#include "game/world/boss_hit_handler.h"

#include "engine/core/game_object.h"
#include "game/flow/level_manager.h"
#include "game/progress/save_manager.h"
#include "game/world/spawn.h"

namespace Torvex {

// A zone placed without its health finds the boss it belongs to.
void BossHitHandler::Awake() {
  if (!healthRef) healthRef = GetComponentInParent<BossHealth>();
}

void BossHitHandler::Start() {
  // Each zone adds its own object, so a boss with five zones fills five entries.
  if (LevelManager::instance) LevelManager::instance->enemies.emplace_back(&gameObject());
}

void BossHitHandler::OnHit(float amount, engine::Vec3 bloodSpawnPoint, engine::Vec3 dir, float mag) {
  // The health is not checked first, so a hit on a dead boss still spawns blood; callers can ask
  // BossHasHealth beforehand.
  if (SaveManager::BloodOn() == 1) Spawn(*this, "bloodFX", bloodFX, bloodSpawnPoint);
  if (healthRef) healthRef->TakeHealth(amount, dir, mag);
}

void BossHitHandler::Reflect(engine::TypeBuilder<BossHitHandler>& t) {
  t.Field("healthRef", &BossHitHandler::healthRef).Field("bloodFX", &BossHitHandler::bloodFX);
}

void BossVitalPointHandler::OnVitalPointHit() {
  if (audioSource) {
    // A won level is taken as the sign that the replay is running.
    const bool won = LevelManager::instance && LevelManager::instance->won;
    audioSource->clip = won ? vitalHitReplay : vitalHitSloMo;
    if (SaveManager::SoundOn() == 1) audioSource->Play();
  }
  gameObject().SetActive(false);
}

void BossVitalPointHandler::Reflect(engine::TypeBuilder<BossVitalPointHandler>& t) {
  t.Field("audioSource", &BossVitalPointHandler::audioSource)
      .Field("vitalHitSloMo", &BossVitalPointHandler::vitalHitSloMo)
      .Field("vitalHitReplay", &BossVitalPointHandler::vitalHitReplay)
      .Operation("OnVitalPointHit", &BossVitalPointHandler::OnVitalPointHit);
}

}  // namespace Torvex
