#pragma once
// The perk values the coin accountant adds to each kill. They belong to the perk manager, which sits
// with the shops and builds on the progress store; so that coins need not reach up to it, the perk
// manager hands in a source of its values while it lives. With no source, or a source whose manager
// is gone, no perk applies and every value is 0.
//
//   // in PerkManager::Awake:
//   SetCoinPerkSource([self = engine::Ref<PerkManager>(this)]() -> std::optional<CoinPerks> {
//     if (!self) return std::nullopt;
//     return CoinPerks{self->additionalHeadShotCoins, self->additionalEnemyKillCoins, self->coinsMultiplier};
//   });
#include <functional>
#include <optional>

namespace Torvex {

struct CoinPerks {
  float additionalHeadShotCoins = 0;   // added to a head-shot kill before the multiplier
  float additionalEnemyKillCoins = 0;  // added to every kill before the multiplier
  float coinsMultiplier = 0;           // fraction added to the worth of each kill
};

using CoinPerkSource = std::function<std::optional<CoinPerks>()>;

// Replaces the source; an empty function removes it.
void SetCoinPerkSource(CoinPerkSource source);
// The values of the live perk manager, or all 0.
CoinPerks CurrentCoinPerks();

}  // namespace Torvex
