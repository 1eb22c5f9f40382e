#pragma once
// One gun category (pistol, sniper rifle, assault rifle), a data asset: its title, its seven guns, the
// level whose win makes it available, the perk it gives per upgrade level and the upgrade costs.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "game/shops/gun_item_obj.h"
#include "game/shops/gun_type.h"

namespace Torvex {

struct GunCategoryObj {
  static constexpr std::string_view kResourceKind = "asset";
  using GunType = Torvex::GunType;

  std::string categoryName;  // shown in the armory's header
  std::vector<std::shared_ptr<const GunItemObj>> gunItemObjs;
  GunType gunType = GunType::Pistol;
  float perkUpgradeStep = 0;    // perk gained per level; the header shows step × level
  std::string perkDescription;  // the words after the perk amount
  // The category is available once SaveManager::HighestLevel() is greater than this.
  int unlockLevel = 0;
  // Entry L − 1 is the coin cost of the upgrade from level L to L + 1 (entries for L = 1 to 6 are read).
  std::vector<int> upgradeCosts;

  // The cost of the upgrade from `level`, or nothing when fully upgraded or the list is short.
  std::optional<int> UpgradeCost(int level) const {
    if (level < 1 || level >= kTopGunLevel || static_cast<std::size_t>(level) > upgradeCosts.size())
      return std::nullopt;
    return upgradeCosts[static_cast<std::size_t>(level - 1)];
  }

  static void Reflect(engine::TypeBuilder<GunCategoryObj>& t) {
    t.Field("categoryName", &GunCategoryObj::categoryName)
        .Field("gunItemObjs", &GunCategoryObj::gunItemObjs)
        .Field("gunType", &GunCategoryObj::gunType)
        .Field("perkUpgradeStep", &GunCategoryObj::perkUpgradeStep)
        .Field("perkDescription", &GunCategoryObj::perkDescription)
        .Field("unlockLevel", &GunCategoryObj::unlockLevel)
        .Field("upgradeCosts", &GunCategoryObj::upgradeCosts);
  }
};

}  // namespace Torvex
