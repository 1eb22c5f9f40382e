#include "game/world/enemy_bullet_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/flow/level_manager.h"
#include "game/progress/currency_manager.h"
#include "game/screens/haptic_feedback.h"
#include "game/shooter/real_time_step.h"
#include "game/world/enemy_bullet_controller_playback.h"
#include "game/world/spawn.h"

namespace Torvex {

// Made with the shot, so that the frame it is hit in builds nothing.
void EnemyBulletController::Awake() { PreparePooled(*this, "explosionFX", explosionFX, 1); }

void EnemyBulletController::Start() {
  if (LevelManager::instance) playBack_ = LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
  engine::GameObject* flash = SpawnPooled(*this, "muzzleFx", muzzleFx, transform().position());
  if (flash != nullptr && target) flash->transform().LookAt(target->transform().position());
}

void EnemyBulletController::Update() {
  if (!target) return;
  engine::Transform& shot = transform();
  const engine::Vec3 aim = target->transform().position();
  const engine::Vec3 position = shot.position();
  destination_ = position + (aim - position).Normalized() * speed;
  shot.LookAt(aim);
  // By the frame's real duration: `speed` units per real second whatever the time scale. Near the
  // target each step overshoots and the next comes back, so the shot hangs there.
  shot.SetPosition(engine::Lerp(position, destination_, RealFrameTime(time())));
}

void EnemyBulletController::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Bullet")) return;
  LevelManager* level = LevelManager::instance.Get();
  if (level != nullptr && (level->won || level->lost)) return;
  // A second contact in the same frame (the bullet swept through twice) is the same hit.
  if (hit_ || gameObject().destroyPending()) return;
  hit_ = true;
  if (CurrencyManager::instance) CurrencyManager::instance->OnEnemyDeath(false);
  HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
  AndroidManager::HapticFeedback();
  if (level != nullptr) level->OnEnemyDeath(nullptr);
  SpawnPooled(*this, "explosionFX", explosionFX, transform().position());
  gameObject().SetActive(false);  // kept, hidden, for the kill-cam
}

void EnemyBulletController::OnPlayBack() {
  auto& twin = gameObject().AddComponent<EnemyBulletControllerPlayback>();
  twin.target = target;
  twin.explosionFX = explosionFX;
  twin.muzzleFx = muzzleFx;
  SetEnabled(false);
}

void EnemyBulletController::Reflect(engine::TypeBuilder<EnemyBulletController>& t) {
  t.Field("target", &EnemyBulletController::target)
      .Field("explosionFX", &EnemyBulletController::explosionFX)
      .Field("speed", &EnemyBulletController::speed)
      .Field("muzzleFx", &EnemyBulletController::muzzleFx)
      .State("destination", &EnemyBulletController::destination_)
      .State("hit", &EnemyBulletController::hit_);
}

}  // namespace Torvex
