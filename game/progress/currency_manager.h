#pragma once
// The level's coin accountant. It adds up what each kill is worth in `coinsToAdd` (credited to the
// balance only when the level is won, by the win screen), starts the counter's count-up after
// someone has changed the balance, and is the only way to spend coins.
//
// One lives per level scene (the level flow creates it from its template); `coinsToAdd` therefore
// starts at 0 in every level, and a lost or restarted level never credits it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class CurrencyManager final : public engine::Component {
 public:
  // The live accountant, set when it wakes; absent once it is removed.
  static inline engine::Ref<CurrencyManager> instance;

  // --- level design data ---
  float coinsPerKill = 10;           // base worth of one kill
  float headshotCoinMultiplier = 2;  // applied to coinsPerKill for a head-shot kill
  float rewardAdCoinMultiplier = 3;  // the win screen's video multiplies the level's coins by this

  // --- run-time state ---
  float coinsToAdd = 0;  // earned in this level, not yet credited; only grows

  // One kill (an enemy, or an enemy shot the bullet destroyed): adds its worth to coinsToAdd. The
  // balance does not change.
  void OnEnemyDeath(bool headshot);
  // The worth of one kill, without adding it anywhere (the enemy's "+N" hit text). With P the
  // perks: w = coinsPerKill; a head shot makes it w × headshotCoinMultiplier + P.additionalHeadShotCoins;
  // then w + P.additionalEnemyKillCoins; the worth is w + w × P.coinsMultiplier.
  float GetRecentAmount(bool headshot) const;
  // For whoever has just stored a new balance: counts the coin counter up from prevCount to
  // currentCount. The balance itself is not touched.
  void AddCoins(float prevCount, float currentCount);
  // Spends `amount` if the balance covers it (a balance equal to it may be spent to 0): stores the
  // new balance, starts the counter and answers true. Otherwise nothing changes and it answers false.
  bool TakeCoins(float amount);

  static void Reflect(engine::TypeBuilder<CurrencyManager>& type);

 protected:
  void Awake() override;
};

}  // namespace Torvex
