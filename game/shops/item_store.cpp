/*
 * Translates an item kind into its saved ownership list and its saved equipped id. In a list, the
 * entry at id − 1 is nonzero when the item is owned. Trails have an equipped id but no list.
 * OwnershipList hands out a copy, so SetOwned changes that copy and has to write it back through
 * SetOwnershipList.
 */
#include "game/shops/item_store.h"

#include <cstddef>

#include "game/progress/save_manager.h"

namespace Torvex {

std::string_view ItemTypeName(ShopListItemObj::ShopListItemType type) {
  switch (type) {
    case ShopListItemObj::ShopListItemType::Bullet:
      return "Bullet";
    case ShopListItemObj::ShopListItemType::Trail:
      return "Trail";
    case ShopListItemObj::ShopListItemType::Hat:
      return "Hat";
    case ShopListItemObj::ShopListItemType::Glasses:
      return "Glasses";
    case ShopListItemObj::ShopListItemType::Top:
      return "Top";
    case ShopListItemObj::ShopListItemType::Bottom:
      return "Bottom";
  }
  // Only a value outside the enum gets this far.
  return "";
}

namespace item_store {

std::optional<std::vector<int>> OwnershipList(Kind kind) {
  switch (kind) {
    case Kind::Bullet:
      return SaveManager::Bullets();
    case Kind::Hat:
      return SaveManager::Hats();
    case Kind::Glasses:
      return SaveManager::Glasses();
    case Kind::Top:
      return SaveManager::Tops();
    case Kind::Bottom:
      return SaveManager::Bottoms();
    // Trails leave with an empty result, which IsOwned reads as not owned and SetOwned as nothing
    // to do.
    case Kind::Trail:
      break;
  }
  return std::nullopt;
}

void SetOwnershipList(Kind kind, const std::vector<int>& entries) {
  switch (kind) {
    case Kind::Bullet:
      SaveManager::SetBullets(entries);
      break;
    case Kind::Hat:
      SaveManager::SetHats(entries);
      break;
    case Kind::Glasses:
      SaveManager::SetGlasses(entries);
      break;
    case Kind::Top:
      SaveManager::SetTops(entries);
      break;
    case Kind::Bottom:
      SaveManager::SetBottoms(entries);
      break;
    case Kind::Trail:
      break;
  }
}

bool IsOwned(Kind kind, int id) {
  const std::optional<std::vector<int>> list = OwnershipList(kind);
  // Ids count from 1: with a list of 5 entries, ids 1 to 5 are looked up, while 0 and 6 read as
  // not owned.
  if (!list || id < 1 || static_cast<std::size_t>(id) > list->size()) return false;
  return (*list)[static_cast<std::size_t>(id - 1)] != 0;
}

void SetOwned(Kind kind, int id) {
  std::optional<std::vector<int>> list = OwnershipList(kind);
  // An id beyond the end is ignored; the list is not grown to fit it.
  if (!list || id < 1 || static_cast<std::size_t>(id) > list->size()) return;
  (*list)[static_cast<std::size_t>(id - 1)] = 1;
  SetOwnershipList(kind, *list);
}

int EquippedId(Kind kind) {
  switch (kind) {
    case Kind::Bullet:
      return SaveManager::CurrentBulletID();
    case Kind::Trail:
      return SaveManager::CurrentTrailID();
    case Kind::Hat:
      return SaveManager::CurrentHatID();
    case Kind::Glasses:
      return SaveManager::CurrentGlassesID();
    case Kind::Top:
      return SaveManager::CurrentTopID();
    case Kind::Bottom:
      return SaveManager::CurrentBottomID();
  }
  return 0;
}

// Ownership is not tested here. The inventory cell checks its lock before calling, and passes 0 to
// take off a hat or glasses.
void SetEquippedId(Kind kind, int id) {
  switch (kind) {
    case Kind::Bullet:
      SaveManager::SetCurrentBulletID(id);
      break;
    case Kind::Trail:
      SaveManager::SetCurrentTrailID(id);
      break;
    case Kind::Hat:
      SaveManager::SetCurrentHatID(id);
      break;
    case Kind::Glasses:
      SaveManager::SetCurrentGlassesID(id);
      break;
    case Kind::Top:
      SaveManager::SetCurrentTopID(id);
      break;
    case Kind::Bottom:
      SaveManager::SetCurrentBottomID(id);
      break;
  }
}

}  // namespace item_store
}  // namespace Torvex
