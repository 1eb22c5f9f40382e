#pragma once
// The tag on one variant object of a look slot: which item it shows, and of which kind (where
// variants of several kinds share one parent, as in the item offer's icons).
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/shops/shop_list_item_obj.h"

namespace Torvex {

class SkinIdentifier : public engine::Component {
 public:
  int id = 0;
  ShopListItemObj::ShopListItemType itemType = ShopListItemObj::ShopListItemType::Bullet;

  static void Reflect(engine::TypeBuilder<SkinIdentifier>& t) {
    t.Field("id", &SkinIdentifier::id).Field("itemType", &SkinIdentifier::itemType);
  }
};

// Shows each direct child of `parent` whose identifier says `id` (and, when given, `type`); hides
// the rest, children without an identifier included.
void ShowMatchingVariant(engine::GameObject& parent, int id,
                         const ShopListItemObj::ShopListItemType* type = nullptr);

}  // namespace Torvex
