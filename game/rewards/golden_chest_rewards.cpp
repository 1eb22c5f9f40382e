/*
 * Picks the chest screen's best item and stores what the openings give. Choosing writes nothing;
 * PayCoins and GrantItem each gather their writes in one Prefs transaction and commit it at the
 * end. Both choice and grant use the same test of item kinds, so a filtered candidate can be
 * granted.
 */
#include "game/rewards/golden_chest_rewards.h"

#include <cstddef>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "game/missions/mission_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_manager.h"
#include "game/shops/item_claims.h"
#include "game/shops/item_store.h"

namespace Torvex::golden_chest {
namespace {

using Kind = ShopListItemObj::ShopListItemType;

bool Grantable(Kind kind) { return kind == Kind::Bullet || kind == Kind::Hat || kind == Kind::Glasses; }

// The list must not be empty; ChooseBestItem makes sure of that by returning early for an empty
// pool.
template <typename T>
const T& PickOne(const std::vector<T>& from) {
  return from[static_cast<std::size_t>(engine::random::Range(0, static_cast<int>(from.size())))];
}

}  // namespace

std::shared_ptr<const ShopListItemObj> ChooseBestItem(const ItemPool& pool) {
  if (pool.empty()) return nullptr;
  // At level 19 this still returns the first entry; at 20 the random choice begins.
  if (SaveManager::HighestLevel() < kRandomBestItemLevel) return pool.front();
  ItemPool candidates;
  for (const auto& item : pool) {
    if (item && Grantable(item->listItemType) && !item_store::IsOwned(item->listItemType, item->id))
      candidates.push_back(item);
  }
  return PickOne(candidates.empty() ? pool : candidates);
}

void PayCoins(float amount, bool spendKeys) {
  const float prev = SaveManager::Coins();
  {
    engine::Prefs::Transaction opening;
    SaveManager::SetCoins(prev + amount);
    if (spendKeys) SaveManager::SetGoldenKeyCount(0);
    // If the commit fails, CurrencyManager is not told of coins that were not stored.
    if (!opening.Commit()) return;
  }
  if (CurrencyManager::instance) CurrencyManager::instance->AddCoins(prev, prev + amount);
}

bool GrantItem(const ShopListItemObj& item) {
  const Kind kind = item.listItemType;
  // Leaves before the transaction opens, so a kind that cannot be granted writes nothing and logs
  // no mission event.
  if (!Grantable(kind)) return false;
  engine::Prefs::Transaction opening;
  if (MissionManager* missions = MissionManager::instance.Get()) {
    missions->TryLogMissionEvent(kind == Kind::Bullet ? MissionObj::MissionType::UnlockBulletRV
                                                      : MissionObj::MissionType::UnlockGearRV);
  }
  item_store::SetOwned(kind, item.id);
  item_store::SetEquippedId(kind, item.id);
  LogItemClaimed(item, ItemClaim{"rv"});
  return opening.Commit();
}

}  // namespace Torvex::golden_chest
