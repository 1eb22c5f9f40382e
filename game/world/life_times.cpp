/*
 * Runs two countdowns. One gives the object's own collider a limited working time after each
 * switch-on, the other removes the whole object, by destruction or by switching it off for reuse.
 */
#include "game/world/life_times.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace Torvex {

// A pooled explosion shown again kills again for its moment.
void ColliderLifeTime::OnEnable() {
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(true);
  StartSequence("SwitchOffLater", SwitchOffLater());
}

engine::Sequence ColliderLifeTime::SwitchOffLater() {
  co_await engine::WaitSeconds{lifeTime};
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

void ColliderLifeTime::Reflect(engine::TypeBuilder<ColliderLifeTime>& t) {
  t.Field("lifeTime", &ColliderLifeTime::lifeTime);
}

void LifeTime::Awake() {
  // The choice is made once, on waking: setting returnsToPool later would not call off a
  // destruction already ordered here.
  if (!returnsToPool) world().Destroy(gameObject(), lifeTime);
}

void LifeTime::OnEnable() {
  if (returnsToPool) StartSequence("SwitchOffLater", SwitchOffLater());
}

engine::Sequence LifeTime::SwitchOffLater() {
  co_await engine::WaitSeconds{lifeTime};
  gameObject().SetActive(false);
}

void LifeTime::Reflect(engine::TypeBuilder<LifeTime>& t) { t.Field("lifeTime", &LifeTime::lifeTime); }

}  // namespace Torvex
