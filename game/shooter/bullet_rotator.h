#pragma once
// Spins the bullet's model about its own flight axis; the spin slows with the world.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Torvex {

class BulletRotator final : public engine::Component {
 public:
  float rotateSpeed = 720;  // degrees per second of scaled time

  static void Reflect(engine::TypeBuilder<BulletRotator>& t);

 protected:
  void Update() override;
};

}  // namespace Torvex
