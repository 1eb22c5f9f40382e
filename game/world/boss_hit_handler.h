#pragma once
// The boss's hit zones (colliders tagged "Boss") and vital points. The bullet hits a zone while its
// boss has health left. The damage itself comes with the boss battle.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/world/boss_health.h"

namespace Torvex {

class BossHitHandler : public engine::Component {
 public:
  engine::Ref<BossHealth> healthRef;

  bool BossHasHealth() const { return healthRef && healthRef->currentHealth > 0; }
  virtual void OnHit(float /*amount*/, engine::Vec3 /*bloodSpawnPoint*/, engine::Vec3 /*dir*/,
                     float /*mag*/) {}
};

class BossVitalPointHandler : public engine::Component {
 public:
  virtual void OnVitalPointHit() {}
};

}  // namespace Torvex
