/*
 * Adds one to the saved counter for the claimed kind, then reports the claim to analytics through
 * Send. The new total is stored before the event goes out, so both agree. Nothing here checks for
 * repeats: each call counts, so it belongs where an item has just become owned.
 */
#include "game/shops/item_claims.h"

#include "engine/services/platform.h"
#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

void Send(const char* name, int total, engine::services::AnalyticsParams params, const ItemClaim& claim) {
  params["fb_level"] = SaveManager::HighestLevel() - 1;
  if (claim.purchaseType) params["purchase_type"] = *claim.purchaseType;
  // The total goes out twice, as the event's own value and as a named entry in the parameters.
  engine::services::Platform::Get().GetAnalytics().LogEvent(name, static_cast<float>(total), params);
}

}  // namespace

void LogSkinClaimed(const std::string& skinName, const ItemClaim& claim) {
  const int total = SaveManager::SkinsClaimed() + 1;
  SaveManager::SetSkinsClaimed(total);
  engine::services::AnalyticsParams params;
  params["SkinName"] = skinName;
  params["total_skins_claimed"] = total;
  Send("SkinClaimed", total, std::move(params), claim);
}

void LogItemClaimed(const ShopListItemObj& item, const ItemClaim& claim) {
  if (item.listItemType == ShopListItemObj::ShopListItemType::Bullet) {
    LogSkinClaimed(item.listItemName, claim);
    return;
  }
  const int total = SaveManager::GearsClaimed() + 1;
  SaveManager::SetGearsClaimed(total);
  engine::services::AnalyticsParams params;
  params["Name"] = item.listItemName;
  params["Type"] = std::string(ItemTypeName(item.listItemType));
  params["total_gears_claimed"] = total;
  Send("gear_claimed", total, std::move(params), claim);
}

}  // namespace Torvex
