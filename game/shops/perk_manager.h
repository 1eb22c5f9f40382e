#pragma once
// The perks of the player's equipment, as five numbers the bullet, the golden bullet and the coin
// accountant read. Two sources: the equipped bullet skin's one percentage perk (speed, boss damage or
// coins), and the equipped gun's category, whose coin bonus grows with its upgrade level (pistol and
// assault rifle: every kill; sniper rifle: head shots only). The gun bonus applies only while the
// remote switch gun_meta is exactly 1 (or there is no remote variables manager).
//
// Recomputed when the manager wakes and on every SkinManager::onSkinUpdate. The bullets read their
// multipliers once, when they start, so a change during a shot affects the next bullet.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "game/shops/gun_category_obj.h"
#include "game/shops/shop_category_obj.h"

namespace Torvex {

class PerkManager : public engine::Component {
 public:
  static inline engine::Ref<PerkManager> instance;

  // --- level design data ---
  std::shared_ptr<const ShopCategoryObj> bulletCategory;
  std::shared_ptr<const GunCategoryObj> pistolCategory;
  std::shared_ptr<const GunCategoryObj> sniperRifleCategory;
  std::shared_ptr<const GunCategoryObj> assaultRifleCategory;

  // --- computed (0 when no perk applies) ---
  float bulletSpeedMultiplier = 0;  // fraction added to the bullet's speed
  float bossDamageMultiplier = 0;   // fraction added to the bullet's boss damage
  float coinsMultiplier = 0;        // fraction added to the worth of each kill
  float additionalEnemyKillCoins = 0;
  float additionalHeadShotCoins = 0;

  void CalculatePerks();
  void ResetPerks();

  // speed × (1 + bulletSpeedMultiplier), boss damage × (1 + bossDamageMultiplier) of the live
  // manager; unchanged without one. For the bullet and the golden bullet when they start.
  static void ApplyToBullet(float& speed, float& bossDamage);

  static void Reflect(engine::TypeBuilder<PerkManager>& t);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Connection skinUpdate_;
};

}  // namespace Torvex
