#pragma once
// A boss's health. What the bullet needs of it now: whether the boss still has health left. The bar,
// damage and death come with the boss battle.
#include "engine/core/component.h"

namespace Torvex {

class BossHealth : public engine::Component {
 public:
  float currentHealth = 0;
};

}  // namespace Torvex
