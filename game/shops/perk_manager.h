#pragma once
// The perks of the player's equipment. The bullet reads its two multipliers at start-up; until perks
// are built, `instance` stays absent and every perk counts as 0.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Torvex {

class PerkManager : public engine::Component {
 public:
  static inline engine::Ref<PerkManager> instance;

  float bulletSpeedMultiplier = 0;  // fraction added to the bullet's speed
  float bossDamageMultiplier = 0;   // fraction added to the bullet's boss damage
};

}  // namespace Torvex
