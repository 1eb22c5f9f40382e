/*
 * Two independent components: one destroys its object on either of the level's shot events, the
 * other switches two linked objects when a collider tagged Bullet enters its trigger.
 */
#include "game/world/destroy_helpers.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/level_manager.h"

namespace Torvex {

void DestroyOnShoot::Start() {
  // Without a level manager nothing is attached and the object stays.
  if (!LevelManager::instance) return;
  auto remove = [this] { world().Destroy(gameObject()); };
  connections_ += LevelManager::instance->onBulletShot.Attach(remove);
  connections_ += LevelManager::instance->onGoldenBulletShot.Attach(remove);
}

void DestroyOnShoot::Reflect(engine::TypeBuilder<DestroyOnShoot>&) {}

void DestroyOnBulletTouch::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Bullet")) return;
  // Either reference may be left empty, and a repeated touch sets the same states again.
  if (particleSystem) particleSystem->SetActive(true);
  if (objectToTurnOff) objectToTurnOff->SetActive(false);
}

void DestroyOnBulletTouch::Reflect(engine::TypeBuilder<DestroyOnBulletTouch>& t) {
  t.Field("particleSystem", &DestroyOnBulletTouch::particleSystem)
      .Field("objectToTurnOff", &DestroyOnBulletTouch::objectToTurnOff);
}

}  // namespace Torvex
