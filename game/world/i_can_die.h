#pragma once
// What the player's killers (the bullet, golden bullets, explosions) may hit: enemies and civilians.
#include "engine/core/math.h"

namespace Torvex {

class ICanDie {
 public:
  virtual ~ICanDie() = default;
  // Kill, and push the body with the impulse dir × magnitude.
  virtual void Die(engine::Vec3 dir, float magnitude) = 0;
  virtual bool IsDead() const = 0;
};

}  // namespace Torvex
