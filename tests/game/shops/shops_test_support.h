#pragma once
// Fixtures for the armory, shop and reward tests: the result screens' level (manager, coin accountant,
// optional ad service) with the shop and reward types registered, and small item and gun records
// made in code.
#include <memory>
#include <string>
#include <vector>

#include "game/rewards/rewards_types.h"
#include "game/screens/screens_types.h"
#include "game/shops/gun_category_obj.h"
#include "game/shops/shop_category_obj.h"
#include "game/shops/shops_types.h"
#include "tests/game/result_screens/result_screens_test_support.h"

namespace shops_test {

using Kind = Torvex::ShopListItemObj::ShopListItemType;

inline std::shared_ptr<const Torvex::ShopListItemObj> Item(Kind kind, int id, std::string name = {},
                                                           std::string perk = {}) {
  auto item = std::make_shared<Torvex::ShopListItemObj>();
  item->listItemType = kind;
  item->id = id;
  item->listItemName = name.empty() ? "Item" + std::to_string(id) : std::move(name);
  item->perk = std::move(perk);
  return item;
}

inline std::shared_ptr<Torvex::ShopCategoryObj> Category(Kind kind, int count) {
  auto category = std::make_shared<Torvex::ShopCategoryObj>();
  for (int id = 1; id <= count; ++id) category->listItemsObjs.push_back(Item(kind, id));
  return category;
}

// A gun category as the shipped data lays it out: seven guns, costs 100, 200, … 600.
inline std::shared_ptr<Torvex::GunCategoryObj> GunCategory(Torvex::GunType type, int unlockLevel,
                                                           float step = 2) {
  auto category = std::make_shared<Torvex::GunCategoryObj>();
  category->gunType = type;
  category->unlockLevel = unlockLevel;
  category->perkUpgradeStep = step;
  category->categoryName = "Category" + std::to_string(static_cast<int>(type));
  category->perkDescription = "COINS";
  for (int level = 1; level <= 6; ++level) category->upgradeCosts.push_back(100 * level);
  for (int p = 0; p < 7; ++p) {
    auto gun = std::make_shared<Torvex::GunItemObj>();
    gun->id = Torvex::GunId(type, p);
    gun->gunType = type;
    gun->itemName = "Gun" + std::to_string(gun->id);
    category->gunItemObjs.push_back(gun);
  }
  return category;
}

class ShopsTest : public result_screens_test::ResultScreenTest {
 protected:
  void SetUp() override {
    ResultScreenTest::SetUp();
    Torvex::RegisterShopsTypes();
    Torvex::RegisterRewardsTypes();
    Torvex::RegisterScreensTypes();  // the screens' click sounds
  }

  int AnalyticsCount(std::string_view name) const { return trace.Count("analytics", name); }
};

}  // namespace shops_test
