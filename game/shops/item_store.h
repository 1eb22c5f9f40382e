#pragma once
// Where each kind of item is owned and worn in the progress store:
//
//   kind     ownership list          equipped ID
//   Bullet   SaveManager::Bullets    CurrentBulletID
//   Trail    none (never owned)      CurrentTrailID
//   Hat      Hats                    CurrentHatID (0 = none)
//   Glasses  Glasses                 CurrentGlassesID (0 = none)
//   Top      Tops                    CurrentTopID
//   Bottom   Bottoms                 CurrentBottomID
#include <optional>
#include <vector>

#include "game/shops/shop_list_item_obj.h"

namespace Torvex::item_store {

using Kind = ShopListItemObj::ShopListItemType;

// The kind's ownership list, or nothing for trails.
std::optional<std::vector<int>> OwnershipList(Kind kind);
// Stores the list (trails: nothing).
void SetOwnershipList(Kind kind, const std::vector<int>& entries);
// Entry id − 1 is non-zero. Trails, and IDs outside the list, are not owned.
bool IsOwned(Kind kind, int id);
// Sets entry id − 1 to 1 and stores the list; an ID outside the list changes nothing.
void SetOwned(Kind kind, int id);
int EquippedId(Kind kind);
void SetEquippedId(Kind kind, int id);

}  // namespace Torvex::item_store
