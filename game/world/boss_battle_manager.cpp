/*
 * Runs the pause between two shots of a boss battle. OnBulletHit sets `bulletHit` and starts
 * ReloadCo, which first decides whether the battle goes on, then resets the spent bullet, puts it
 * back in position and fires it, with a wait before each step. While `bulletHit` is set, further
 * reports of a hit are ignored.
 */
#include "game/world/boss_battle_manager.h"

#include "engine/core/world.h"
#include "game/flow/level_manager.h"
#include "game/screens/bullet_count_canvas.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/player_controller.h"

namespace Torvex {
namespace {

// The reload's waits, in seconds of real time while the time scale holds.
constexpr float kHideAfter = 0.25f;
constexpr float kBackAtGunAfter = 0.6f;
constexpr float kFireAfter = 0.15f;

}  // namespace

void BossBattleManager::Awake() { instance = this; }

void BossBattleManager::OnBulletHit() {
  if ((LevelManager::instance && LevelManager::instance->won) || bulletHit) return;
  bulletHit = true;
  StartSequence("ReloadCo", ReloadCo());
}

engine::Sequence BossBattleManager::ReloadCo() {
  // Damage dealt later in the same frame is thus counted before the health is read.
  co_await engine::WaitEndOfFrame{};
  if (!boss || boss->currentHealth <= 0) co_return;  // the boss's death already went to the level flow
  // A missing counter reads as no bullet left, so the level is then lost.
  const bool bulletLeft = BulletCountCanvas::instance && BulletCountCanvas::instance->bulletCount >= 1;
  if (!bulletLeft) {
    if (LevelManager::instance) LevelManager::instance->LoseGame();
    co_return;
  }
  // Multiplying by the scale turns scaled seconds into real ones: at a scale of 0.2 this waits
  // 0.25 × 0.2 = 0.05 scaled seconds, which last 0.25 real ones. The three waits add up to 1 s.
  co_await engine::WaitSeconds{kHideAfter * world().timeScale()};
  if (BulletController* bullet = BulletController::instance.Get()) {
    bullet->TurnOffTrail();
    bullet->ResetRotationValues();
  }
  if (PlayerController::instance) PlayerController::instance->ResetBullet();
  co_await engine::WaitSeconds{kBackAtGunAfter * world().timeScale()};
  // Must be cleared before the next shot, or the end of that shot would be ignored and no further
  // reload would start.
  bulletHit = false;
  if (PlayerController::instance) PlayerController::instance->ResetBulletPos();
  co_await engine::WaitSeconds{kFireAfter * world().timeScale()};
  // The boss may have died meanwhile, from a hit of the bullet that was still flying.
  if (LevelManager::instance && (LevelManager::instance->won || LevelManager::instance->lost)) co_return;
  if (PlayerController::instance) PlayerController::instance->ShootBullet();
  // Counted only after firing, so a boss that dies during the waits costs no extra bullet.
  if (BulletCountCanvas::instance) BulletCountCanvas::instance->TakeBullet();
  if (BulletController* bullet = BulletController::instance.Get()) bullet->TurnOnTrail();
}

void BossBattleManager::Reflect(engine::TypeBuilder<BossBattleManager>& t) {
  t.Field("boss", &BossBattleManager::boss)
      .State("bulletHit", &BossBattleManager::bulletHit)
      .Operation("OnBulletHit", &BossBattleManager::OnBulletHit);
}

}  // namespace Torvex
