/*
 * Repeats the boss's damage for the kill-cam with a health count of its own. Start refills the bar
 * and switches the hit zones and vital points back on. TakeHealth then spawns blood, counts down,
 * and calls Die on the EnemyControllerPlayBack of the same object when the health runs out.
 */
#include "game/world/boss_health_playback.h"

#include "engine/core/game_object.h"
#include "game/progress/save_manager.h"
#include "game/world/enemy_controller.h"
#include "game/world/enemy_controller_playback.h"
#include "game/world/spawn.h"

namespace Torvex {

// Full health, every hit zone and vital point back, as before the shot.
void BossHealthPlayback::Start() {
  // BossHealth hands over no blood template, so it is taken from the live EnemyController on the
  // same object.
  if (auto* enemy = GetComponent<EnemyController>()) bloodFx = enemy->deathFX;
  currentHealth = totalHealth;
  // Init also ends a LowerBar still running from the shot: its loop finds the fill at the new
  // target of 1 and stops.
  if (healthDisplay) healthDisplay->Init(1);
  for (const auto& collider : bossCols) {
    if (collider) collider->SetEnabled(true);
  }
  for (const auto& point : vitalPoints) {
    if (point) point->SetActive(true);
  }
}

void BossHealthPlayback::TakeHealth(float amount, engine::Vec3 dir, float mag, engine::Vec3 hitPoint) {
  if (currentHealth <= 0) return;
  if (SaveManager::BloodOn() == 1) Spawn(*this, "bloodFx", bloodFx, hitPoint);
  // The same arithmetic as in the live TakeHealth, so equal hits kill at the same point: from 100,
  // hits of 40 leave 60, then 20, and the third kills. A different rule here could let the boss
  // fall at another hit than in the shot.
  if (currentHealth - amount > 0) {
    currentHealth -= amount;
  } else {
    currentHealth = 0;
    if (auto* twin = GetComponent<EnemyControllerPlayBack>()) twin->Die(dir, mag);
  }
  // A boss without health to lose shows an empty bar rather than a broken one.
  if (healthDisplay) healthDisplay->UpdateDisplay(totalHealth > 0 ? currentHealth / totalHealth : 0.0f);
  if (audioSource) {
    audioSource->clip = gruntReplay;
    if (SaveManager::SoundOn() == 1) audioSource->Play();
  }
}

void BossHealthPlayback::Reflect(engine::TypeBuilder<BossHealthPlayback>& t) {
  t.State("healthDisplay", &BossHealthPlayback::healthDisplay)
      .State("totalHealth", &BossHealthPlayback::totalHealth)
      .State("bossCols", &BossHealthPlayback::bossCols)
      .State("vitalPoints", &BossHealthPlayback::vitalPoints)
      .State("audioSource", &BossHealthPlayback::audioSource)
      .State("gruntReplay", &BossHealthPlayback::gruntReplay)
      .State("currentHealth", &BossHealthPlayback::currentHealth)
      .State("bloodFx", &BossHealthPlayback::bloodFx);
}

}  // namespace Torvex
