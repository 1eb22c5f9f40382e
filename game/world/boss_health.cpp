/*
 * Keeps the boss's live health and carries out what a hit does to it. TakeHealth lowers the
 * health, passes a death to the EnemyController on the same object, then updates the bar and plays
 * a grunt. At the level's onPlayBack a twin component is added and given what the replay needs; it
 * counts down a health of its own and leaves this one alone.
 */
#include "game/world/boss_health.h"

#include "engine/core/game_object.h"
#include "game/flow/level_manager.h"
#include "game/missions/mission_manager.h"
#include "game/progress/save_manager.h"
#include "game/world/boss_health_playback.h"
#include "game/world/enemy_controller.h"

namespace Torvex {

// Full health from the moment the boss wakes: its hit zones ask for it before the level starts.
void BossHealth::Awake() { currentHealth = totalHealth; }

void BossHealth::Start() {
  currentHealth = totalHealth;
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
  // A bar set in the level data wins; the shared one is only a fallback.
  if (!healthDisplay) healthDisplay = BossHealthCanvas::instance;
  if (healthDisplay) healthDisplay->Init(Fraction());
}

void BossHealth::TakeHealth(float amount, engine::Vec3 dir, float mag) {
  // Keeps a late hit from killing the boss and logging the mission a second time.
  if (currentHealth <= 0) return;
  // Health used up exactly counts as dead: with 30 left, a hit of 29 leaves 1, but a hit of 30
  // leaves 0 and kills.
  if (currentHealth - amount > 0) {
    currentHealth -= amount;
  } else {
    currentHealth = 0;
    if (auto* enemy = GetComponent<EnemyController>()) enemy->Die(dir, mag);
    if (MissionManager::instance)
      MissionManager::instance->TryLogMissionEvent(MissionObj::MissionType::KillBoss);
  }
  if (healthDisplay) healthDisplay->UpdateDisplay(Fraction());
  if (audioSource) {
    audioSource->clip = gruntSloMo;
    if (SaveManager::SoundOn() == 1) audioSource->Play();
  }
}

void BossHealth::OnPlayBack() {
  // The twin's Start reads the health, bar, colliders and vital points, so they must be copied
  // before it runs.
  auto& twin = gameObject().AddComponent<BossHealthPlayback>();
  twin.totalHealth = totalHealth;
  twin.healthDisplay = healthDisplay;
  twin.bossCols = bossCols;
  twin.vitalPoints = vitalPoints;
  twin.audioSource = audioSource;
  twin.gruntReplay = gruntReplay;
}

void BossHealth::Reflect(engine::TypeBuilder<BossHealth>& t) {
  t.Field("healthDisplay", &BossHealth::healthDisplay)
      .Field("totalHealth", &BossHealth::totalHealth)
      .Field("bossCols", &BossHealth::bossCols)
      .Field("vitalPoints", &BossHealth::vitalPoints)
      .Field("audioSource", &BossHealth::audioSource)
      .Field("gruntSloMo", &BossHealth::gruntSloMo)
      .Field("gruntReplay", &BossHealth::gruntReplay)
      .State("currentHealth", &BossHealth::currentHealth)
      .Operation("OnPlayBack", &BossHealth::OnPlayBack);
}

}  // namespace Torvex
