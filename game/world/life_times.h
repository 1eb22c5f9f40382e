#pragma once
// Timers of the level world, in scaled time (they slow with the world):
// - ColliderLifeTime: each time its object becomes active, its own collider works for `lifeTime`
//   seconds and is then switched off (an explosion that kills only for a moment);
// - LifeTime: the object is removed `lifeTime` seconds after it is created (effects); a pooled copy
//   is switched off instead, `lifeTime` seconds after each time it is switched on.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"

namespace Torvex {

class ColliderLifeTime final : public engine::Component {
 public:
  float lifeTime = 1;  // seconds of scaled time

  static void Reflect(engine::TypeBuilder<ColliderLifeTime>& t);

 protected:
  void OnEnable() override;

 private:
  engine::Sequence SwitchOffLater();
};

class LifeTime final : public engine::Component {
 public:
  float lifeTime = 1;          // seconds of scaled time
  bool returnsToPool = false;  // set by the effect pool before the copy first wakes

  static void Reflect(engine::TypeBuilder<LifeTime>& t);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Sequence SwitchOffLater();
};

}  // namespace Torvex
