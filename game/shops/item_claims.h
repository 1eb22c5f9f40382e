#pragma once
// Counting a newly owned item and reporting it: a bullet skin raises SkinsClaimed and sends
// "SkinClaimed", any other item raises GearsClaimed and sends "gear_claimed" (with its type's name).
// Both carry "fb_level" = HighestLevel − 1, the new total, and "purchase_type" ("rv" or "coins")
// where the way it was won is reported (the gear drop reports none).
#include <optional>
#include <string>

#include "game/shops/shop_list_item_obj.h"

namespace Torvex {

struct ItemClaim {
  std::optional<std::string> purchaseType;
};

void LogItemClaimed(const ShopListItemObj& item, const ItemClaim& claim);
// A bullet skin by name only (the random skin unlock, whose pick may have no item record).
void LogSkinClaimed(const std::string& skinName, const ItemClaim& claim);

}  // namespace Torvex
