#include "game/world/enemy_bullet_controller_playback.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/screens/haptic_feedback.h"
#include "game/world/spawn.h"

namespace Torvex {

void EnemyBulletControllerPlayback::Start() {
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(true);
  const engine::Vec3 position = transform().position();
  engine::Quat facing = engine::Quat::Identity();
  if (target) {
    const engine::Vec3 toTarget = target->transform().position() - position;
    if (toTarget.Length() > 0) facing = engine::Quat::LookRotation(toTarget);
  }
  SpawnPooled(*this, "muzzleFx", muzzleFx, position, facing);
}

void EnemyBulletControllerPlayback::OnTriggerEnter(engine::Collider& other) {
  if (exploded_ || !other.gameObject().CompareTag("Bullet")) return;
  HapticFeedback::Generate(UIFeedbackType::ImpactMedium);
  AndroidManager::HapticFeedback();
  Explode();
  gameObject().SetActive(false);
}

// Removed by the game while the level runs: the shot explodes where it is. A shot already exploded
// does not explode twice, and nothing is created while the scene itself is being taken down.
void EnemyBulletControllerPlayback::OnDestroy() {
  if (exploded_ || !time().inFrame || gameObject().sceneId() != world().activeSceneId()) return;
  Explode();
}

void EnemyBulletControllerPlayback::Explode() {
  exploded_ = true;
  SpawnPooled(*this, "explosionFX", explosionFX, transform().position());
}

void EnemyBulletControllerPlayback::Reflect(engine::TypeBuilder<EnemyBulletControllerPlayback>& t) {
  t.Field("target", &EnemyBulletControllerPlayback::target)
      .Field("explosionFX", &EnemyBulletControllerPlayback::explosionFX)
      .Field("muzzleFx", &EnemyBulletControllerPlayback::muzzleFx);
}

}  // namespace Torvex
