#pragma once
// What the golden chest's openings give and store. Each opening is one store transaction, so an app
// killed during an opening has stored it whole or not at all:
//
//   first opening   150 coins, and the held keys are spent with them
//   second opening  750 coins
//   third opening   the best item: owned, worn, counted, reported ("rv") and its mission event
//
// The keys go with the first opening rather than only when the screen is left: a screen cut off by a
// killed app is not offered again for the same keys, so no chest pays twice.
#include <memory>
#include <vector>

#include "game/shops/shop_list_item_obj.h"

namespace Torvex::golden_chest {

using ItemPool = std::vector<std::shared_ptr<const ShopListItemObj>>;

// Below this HighestLevel the best item is the pool's first entry, the fixed early prize.
inline constexpr int kRandomBestItemLevel = 20;

// The best item for a chest screen opened now: below kRandomBestItemLevel the first entry, owned or
// not; from it a random bullet skin, hat or pair of glasses of the pool that is not owned, or, when
// there is none, a random entry of the whole pool (granted again). Empty for an empty pool.
std::shared_ptr<const ShopListItemObj> ChooseBestItem(const ItemPool& pool);

// Stores the coins of an opening; `spendKeys` for the first one.
void PayCoins(float amount, bool spendKeys);

// Gives the best item. Bullet skins, hats and glasses are granted (again, if already owned: worn and
// counted); any other kind gives nothing. Returns whether something was granted.
bool GrantItem(const ShopListItemObj& item);

}  // namespace Torvex::golden_chest
