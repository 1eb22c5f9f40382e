/*
 * Turns the equipped bullet and gun into bonus numbers. CalculatePerks clears all five and
 * rebuilds them from the progress store and the category assets, so repeated runs never add up.
 * Coin code pulls its three numbers through a callback registered on waking, while a starting
 * bullet passes its own values through the static ApplyToBullet.
 */
#include "game/shops/perk_manager.h"

#include <optional>

#include "game/progress/coin_perks.h"
#include "game/progress/save_manager.h"
#include "game/services/max_variables_manager.h"
#include "game/shops/skin_manager.h"

namespace Torvex {

void PerkManager::Awake() {
  instance = this;
  // The callback captures a Ref and tests it on each call, so it answers nullopt once the Ref is
  // empty. CoinPerks is filled by position: head shot coins, kill coins, multiplier.
  SetCoinPerkSource([self = engine::Ref<PerkManager>(this)]() -> std::optional<CoinPerks> {
    if (!self) return std::nullopt;
    return CoinPerks{self->additionalHeadShotCoins, self->additionalEnemyKillCoins, self->coinsMultiplier};
  });
  CalculatePerks();
}

void PerkManager::Start() {
  if (SkinManager::instance)
    skinUpdate_ = SkinManager::instance->onSkinUpdate.Attach([this] { CalculatePerks(); });
}

// The attached handler captures this, so it must not outlive the manager.
void PerkManager::OnDestroy() { skinUpdate_.Disconnect(); }

void PerkManager::ResetPerks() {
  bulletSpeedMultiplier = 0;
  bossDamageMultiplier = 0;
  coinsMultiplier = 0;
  additionalEnemyKillCoins = 0;
  additionalHeadShotCoins = 0;
}

void PerkManager::CalculatePerks() {
  ResetPerks();

  const ShopListItemObj* bullet =
      bulletCategory ? bulletCategory->FindLast(SaveManager::CurrentBulletID()) : nullptr;
  if (bullet != nullptr && bullet->hasPerk) {
    // A percentage of 25 gives p = 0.25. The flags are tested independently: an item with two of
    // them gets both bonuses at full size.
    const float p = bullet->percentage / 100.0f;
    if (bullet->bulletSpeed) bulletSpeedMultiplier = p;
    if (bullet->bossDamage) bossDamageMultiplier = p;
    if (bullet->coinsPerLevel) coinsMultiplier = p;
  }

  const bool gunFeatureOn = !MaxVariablesManager::instance || MaxVariablesManager::instance->gun_meta == 1.0f;
  // Returning here keeps the bullet's perk and leaves both gun bonuses at the 0 set by ResetPerks.
  if (!gunFeatureOn) return;
  const auto step = [](const std::shared_ptr<const GunCategoryObj>& category) {
    return category ? category->perkUpgradeStep : 0.0f;
  };
  const int gunId = SaveManager::CurrentGunID();
  switch (GunTypeOfId(gunId)) {
    case GunType::Pistol:
      // With a step of 0.5 and level 4 each kill brings 2 extra coins; a missing category counts
      // as step 0.
      additionalEnemyKillCoins = step(pistolCategory) * static_cast<float>(SaveManager::PistolLevel());
      break;
    case GunType::SniperRifle:
      additionalHeadShotCoins =
          step(sniperRifleCategory) * static_cast<float>(SaveManager::SniperRifleLevel());
      break;
    case GunType::AssaultRifle:
      additionalEnemyKillCoins =
          step(assaultRifleCategory) * static_cast<float>(SaveManager::AssaultRifleLevel());
      break;
  }
}

void PerkManager::ApplyToBullet(float& speed, float& bossDamage) {
  const PerkManager* perks = instance.Get();
  if (perks == nullptr) return;
  // Changes the caller's values in place, so call it once per bullet: speed 20 with 0.25 becomes
  // 25, and a second call would make it 31.25.
  speed += speed * perks->bulletSpeedMultiplier;
  bossDamage += bossDamage * perks->bossDamageMultiplier;
}

void PerkManager::Reflect(engine::TypeBuilder<PerkManager>& t) {
  t.Field("bulletCategory", &PerkManager::bulletCategory)
      .Field("pistolCategory", &PerkManager::pistolCategory)
      .Field("sniperRifleCategory", &PerkManager::sniperRifleCategory)
      .Field("assaultRifleCategory", &PerkManager::assaultRifleCategory)
      .State("bulletSpeedMultiplier", &PerkManager::bulletSpeedMultiplier)
      .State("bossDamageMultiplier", &PerkManager::bossDamageMultiplier)
      .State("coinsMultiplier", &PerkManager::coinsMultiplier)
      .State("additionalEnemyKillCoins", &PerkManager::additionalEnemyKillCoins)
      .State("additionalHeadShotCoins", &PerkManager::additionalHeadShotCoins)
      .Operation("CalculatePerks", &PerkManager::CalculatePerks)
      .Operation("ResetPerks", &PerkManager::ResetPerks);
}

}  // namespace Torvex
