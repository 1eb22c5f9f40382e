#pragma once
// One gun category (pistol, sniper rifle, assault rifle), a data asset. The level flow reads the level
// whose win unlocks the category and the tab bar reads the upgrade costs; the armory adds the rest of
// the record.
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"

namespace Torvex {

struct GunCategoryObj {
  static constexpr std::string_view kResourceKind = "asset";

  // The category is available once SaveManager::HighestLevel() is greater than this.
  int unlockLevel = 0;
  // Entry L − 1 is the coin cost of the upgrade from level L to L + 1 (entries for L = 1 to 6 are read).
  std::vector<int> upgradeCosts;

  static void Reflect(engine::TypeBuilder<GunCategoryObj>& t) {
    t.Field("unlockLevel", &GunCategoryObj::unlockLevel).Field("upgradeCosts", &GunCategoryObj::upgradeCosts);
  }
};

}  // namespace Torvex
