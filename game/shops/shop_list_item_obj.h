#pragma once
// One cosmetic item (a bullet skin, trail, hat, pair of glasses, top or bottom), a data asset. What
// the player owns and wears lives in the progress store under the item's kind and ID (item_store.h);
// the record itself holds no state.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/reflect.h"
#include "engine/ui/sprite.h"

namespace Torvex {

struct ShopListItemObj {
  static constexpr std::string_view kResourceKind = "asset";

  // The item's slot kind. Its name ("Hat") is what analytics report as the item's type.
  enum class ShopListItemType { Bullet = 0, Trail = 1, Hat = 2, Glasses = 3, Top = 4, Bottom = 5 };

  std::string listItemName;
  std::shared_ptr<const engine::Sprite> sprite;  // the icon
  ShopListItemType listItemType = ShopListItemType::Bullet;
  int id = 1;  // from 1 within its kind; entry id − 1 of the kind's ownership list
  bool hasPerk = false;
  std::string perk;  // the perk as the player reads it
  bool bossDamage = false;
  bool bulletSpeed = false;
  bool coinsPerLevel = false;
  float percentage = 0;  // the perk's size in percent

  static void Reflect(engine::TypeBuilder<ShopListItemObj>& t) {
    t.Field("listItemName", &ShopListItemObj::listItemName)
        .Field("sprite", &ShopListItemObj::sprite)
        .Field("listItemType", &ShopListItemObj::listItemType)
        .Field("id", &ShopListItemObj::id)
        .Field("hasPerk", &ShopListItemObj::hasPerk)
        .Field("perk", &ShopListItemObj::perk)
        .Field("bossDamage", &ShopListItemObj::bossDamage)
        .Field("bulletSpeed", &ShopListItemObj::bulletSpeed)
        .Field("coinsPerLevel", &ShopListItemObj::coinsPerLevel)
        .Field("percentage", &ShopListItemObj::percentage);
  }
};

// "Bullet", "Trail", "Hat", "Glasses", "Top", "Bottom".
std::string_view ItemTypeName(ShopListItemObj::ShopListItemType type);

}  // namespace Torvex
