/*
 * Values kills, totals them for the level and handles spending. Kills flow from OnEnemyDeath
 * through GetRecentAmount into coinsToAdd, which CurrencyCanvas reads to size its count-up steps.
 * Spending goes through TakeCoins, which changes the stored balance and then has AddCoins start
 * the display. Perk values are fetched anew for each kill, so a perk gained mid-level counts from
 * the next kill on.
 */
#include "game/progress/currency_manager.h"

#include <nlohmann/json.hpp>

#include "game/progress/coin_perks.h"
#include "game/progress/currency_canvas.h"
#include "game/progress/operation_argument.h"
#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

// A control with no argument means a body shot.
bool HeadshotArgument(const nlohmann::json& argument, const char* operation) {
  return argument.is_null() ? false : OperationArgument<bool>(argument, operation);
}

}  // namespace

void CurrencyManager::Awake() { instance = this; }

void CurrencyManager::OnEnemyDeath(bool headshot) { coinsToAdd += GetRecentAmount(headshot); }

float CurrencyManager::GetRecentAmount(bool headshot) const {
  const CoinPerks perks = CurrentCoinPerks();
  float worth = coinsPerKill;
  // Head-shot perk coins come after the head-shot multiplier, so they are not multiplied by it.
  // With 10 per kill, multiplier 2, perks of 5 and 3 and a fraction of 0.5: 10 × 2 + 5 = 25, plus
  // 3 is 28, plus half is 42. A body shot gives 13 + 6.5 = 19.5.
  if (headshot) worth = worth * headshotCoinMultiplier + perks.additionalHeadShotCoins;
  worth += perks.additionalEnemyKillCoins;
  return worth + worth * perks.coinsMultiplier;
}

void CurrencyManager::AddCoins(float prevCount, float currentCount) {
  // With no live counter there is nothing to animate; one that wakes later reads the stored
  // balance itself.
  if (CurrencyCanvas* canvas = CurrencyCanvas::instance.Get())
    canvas->UpdateCoinDisplay(prevCount, currentCount);
}

bool CurrencyManager::TakeCoins(float amount) {
  const float balance = SaveManager::Coins();
  const float remaining = balance - amount;
  // Written as "not below 0" so that a NaN amount is refused too.
  if (!(remaining >= 0)) return false;
  // Stored before the counter starts, because the count-up finishes by showing whatever balance
  // the store holds.
  SaveManager::SetCoins(remaining);
  AddCoins(balance, remaining);
  return true;
}

void CurrencyManager::Reflect(engine::TypeBuilder<CurrencyManager>& type) {
  type.Field("coinsPerKill", &CurrencyManager::coinsPerKill)
      .Field("headshotCoinMultiplier", &CurrencyManager::headshotCoinMultiplier)
      .Field("rewardAdCoinMultiplier", &CurrencyManager::rewardAdCoinMultiplier)
      .State("coinsToAdd", &CurrencyManager::coinsToAdd)
      .OperationFn("OnEnemyDeath",
                   [](CurrencyManager& m, const nlohmann::json& arg) {
                     m.OnEnemyDeath(HeadshotArgument(arg, "OnEnemyDeath"));
                   })
      // Computes only; callable so that every public operation can be bound.
      .OperationFn("GetRecentAmount",
                   [](CurrencyManager& m, const nlohmann::json& arg) {
                     m.GetRecentAmount(HeadshotArgument(arg, "GetRecentAmount"));
                   })
      // The argument is [prevCount, currentCount].
      .OperationFn("AddCoins",
                   [](CurrencyManager& m, const nlohmann::json& arg) {
                     const auto [prevCount, currentCount] = CountsArgument(arg, "AddCoins");
                     m.AddCoins(prevCount, currentCount);
                   })
      .OperationFn("TakeCoins", [](CurrencyManager& m, const nlohmann::json& arg) {
        // The answer is dropped here, so a bound control cannot tell a refused purchase from a
        // paid one.
        m.TakeCoins(OperationArgument<float>(arg, "TakeCoins"));
      });
}

}  // namespace Torvex
