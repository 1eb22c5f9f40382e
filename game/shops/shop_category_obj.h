#pragma once
// One page of items (bullet skins, trails, hats, ...), a data asset. Its own enumeration has no trail
// entry, so Hat is 1 here and 2 in ShopListItemObj::ShopListItemType.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "game/shops/shop_list_item_obj.h"

namespace Torvex {

struct ShopCategoryObj {
  static constexpr std::string_view kResourceKind = "asset";

  enum class ItemType { Bullet = 0, Hat = 1, Glasses = 2, Top = 3, Bottom = 4 };

  std::string categoryName;                                           // the page title
  std::vector<std::shared_ptr<const ShopListItemObj>> listItemsObjs;  // in display order
  ItemType itemType = ItemType::Bullet;

  // The last item with this ID (readers that want the last of several), or null.
  const ShopListItemObj* FindLast(int id) const {
    const ShopListItemObj* found = nullptr;
    for (const auto& item : listItemsObjs) {
      if (item && item->id == id) found = item.get();
    }
    return found;
  }

  static void Reflect(engine::TypeBuilder<ShopCategoryObj>& t) {
    t.Field("categoryName", &ShopCategoryObj::categoryName)
        .Field("listItemsObjs", &ShopCategoryObj::listItemsObjs)
        .Field("itemType", &ShopCategoryObj::itemType);
  }
};

}  // namespace Torvex
