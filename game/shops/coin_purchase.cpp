/*
 * Takes the cost, runs the grant and commits last, all while one transaction is open. A refused
 * payment returns before the grant and the commit, and an empty `grant` is skipped.
 */
#include "game/shops/coin_purchase.h"

#include "engine/prefs/prefs.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_manager.h"

namespace Torvex {

bool BuyWithCoins(float cost, const std::function<void()>& grant) {
  engine::Prefs::Transaction purchase;
  if (CurrencyManager* accountant = CurrencyManager::instance.Get()) {
    if (!accountant->TakeCoins(cost)) return false;
  } else {
    const float remaining = SaveManager::Coins() - cost;
    if (!(remaining >= 0)) return false;  // a NaN cost is refused too
    SaveManager::SetCoins(remaining);
  }
  if (grant) grant();
  purchase.Commit();
  return true;
}

}  // namespace Torvex
