// Perks from the equipped bullet skin and gun, as the coin accountant and the bullet read them, and
// the look slots' skin controllers.
#include <gtest/gtest.h>

#include "game/progress/save_manager.h"
#include "game/services/max_variables_manager.h"
#include "game/shops/perk_manager.h"
#include "game/shops/skin_controllers.h"
#include "game/shops/skin_identifier.h"
#include "game/shops/skin_manager.h"
#include "tests/game/shops/shops_test_support.h"

namespace {

using shops_test::Kind;
using Torvex::GunType;
using Torvex::PerkManager;
using Torvex::SaveManager;

// Checks how the equipped bullet skin and gun turn into coin, speed and boss damage bonuses, and
// how the skin controllers show the variant that matches a stored ID. SkinManager is the shared
// hub: its UpdateAllSkins makes both the perks and the look slots read SaveManager again. AddPerks
// puts a PerkManager with small made-up categories on the hub's object, so the levels and IDs a
// test needs at once are stored before it. The look tests derive from the same fixture but use
// only the hub.
class PerksTest : public shops_test::ShopsTest {
 protected:
  void SetUp() override {
    ShopsTest::SetUp();
    hub = &world->CreateObject("LookManager").AddComponent<Torvex::SkinManager>();
  }
  void TearDown() override {
    // The instance is static and is set by hand in a test below, so it is cleared here to keep it
    // from reaching into the next test.
    Torvex::MaxVariablesManager::instance = nullptr;
    ShopsTest::TearDown();
  }

  // A bullet category whose skin 2 gives a perk with `flags` ("speed", "boss", "coins").
  PerkManager& AddPerks(bool hasPerk, bool speed, bool boss, bool coins, float percentage) {
    auto bullets = shops_test::Category(Kind::Bullet, 3);
    // The category holds its records as const, so skin 2 is copied, changed and put back at index
    // 1 rather than edited in place.
    auto skin = std::make_shared<Torvex::ShopListItemObj>(*bullets->listItemsObjs[1]);
    skin->hasPerk = hasPerk;
    skin->bulletSpeed = speed;
    skin->bossDamage = boss;
    skin->coinsPerLevel = coins;
    skin->percentage = percentage;
    bullets->listItemsObjs[1] = skin;
    auto& perks = hub->gameObject().AddComponent<PerkManager>();
    perks.bulletCategory = bullets;
    perks.pistolCategory = shops_test::GunCategory(GunType::Pistol, 0, 2);
    perks.sniperRifleCategory = shops_test::GunCategory(GunType::SniperRifle, 8, 5);
    perks.assaultRifleCategory = shops_test::GunCategory(GunType::AssaultRifle, 16, 3);
    // Called directly, so the perks are worked out from the categories just assigned.
    perks.CalculatePerks();
    Frames(1);
    return perks;
  }

  Torvex::SkinManager* hub = nullptr;
};

TEST_F(PerksTest, ACoinSkinAndAPistolMakeABodyShotWorthNineteenPointTwo) {
  SaveManager::SetCurrentBulletID(2);
  SaveManager::SetPistolLevel(3);
  PerkManager& perks = AddPerks(true, false, false, true, 20);
  // The percentage is stored as a fraction: 20 becomes 0.2.
  EXPECT_FLOAT_EQ(perks.coinsMultiplier, 0.2f);
  // Pistol level 3 times the pistol step of 2 gives 6 extra coins per kill.
  EXPECT_FLOAT_EQ(perks.additionalEnemyKillCoins, 6);
  currency->coinsPerKill = 10;
  currency->OnEnemyDeath(false);
  // The gun bonus is added before the multiplier applies: (10 + 6) * 1.2 = 19.2. Multiplying first
  // would give 10 * 1.2 + 6 = 18.
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 19.2f);
}

TEST_F(PerksTest, TheGunBonusFollowsTheCategoryAndTheRemoteSwitch) {
  struct Case {
    const char* label;
    int gunId;
    float gunMeta;  // < 0: no remote variables manager
    float killCoins, headCoins;
  };
  // The expected coins are the gun's level times its category's step: 3 * 2 for the pistol, 2 * 5
  // for the sniper rifle, 4 * 3 for the assault rifle. A missing remote manager leaves the bonus
  // on; a gun_meta of 0 turns it off.
  const Case cases[] = {
      {"pistol, no remote manager", 2, -1, 2 * 3, 0},
      {"sniper: head shots only", 9, 1, 0, 5 * 2},
      {"assault", 15, 1, 3 * 4, 0},
      {"gun feature off", 9, 0, 0, 0},
  };
  SaveManager::SetPistolLevel(3);
  SaveManager::SetSniperRifleLevel(2);
  SaveManager::SetAssaultRifleLevel(4);
  SaveManager::SetCurrentBulletID(2);
  PerkManager& perks = AddPerks(true, true, false, false, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Drops the manager of the case before, so a case with a negative gunMeta really runs without
    // one.
    Torvex::MaxVariablesManager::instance = nullptr;
    if (c.gunMeta >= 0) {
      auto& remote = world->CreateObject("Remote").AddComponent<Torvex::MaxVariablesManager>();
      remote.gun_meta = c.gunMeta;
      Torvex::MaxVariablesManager::instance = &remote;
    }
    SaveManager::SetCurrentGunID(c.gunId);
    hub->UpdateAllSkins();  // the perks follow every look change
    EXPECT_FLOAT_EQ(perks.additionalEnemyKillCoins, c.killCoins);
    EXPECT_FLOAT_EQ(perks.additionalHeadShotCoins, c.headCoins);
    EXPECT_FLOAT_EQ(perks.bulletSpeedMultiplier, 0.1f) << "the bullet perk applies whatever the gun";
  }
}

TEST_F(PerksTest, AFlagWithoutHasPerkGivesNothingAndTheBulletReadsItsMultipliers) {
  SaveManager::SetCurrentBulletID(2);
  // All three flags are set but hasPerk is false, so every multiplier must stay 0.
  PerkManager& perks = AddPerks(false, true, true, true, 50);
  EXPECT_EQ(perks.bulletSpeedMultiplier, 0);
  EXPECT_EQ(perks.bossDamageMultiplier, 0);
  EXPECT_EQ(perks.coinsMultiplier, 0);

  // The cast is valid because AddPerks created this record as a non-const object and only the
  // category's pointer to it is const.
  auto& skin = const_cast<Torvex::ShopListItemObj&>(*perks.bulletCategory->listItemsObjs[1]);
  skin.hasPerk = true;
  perks.CalculatePerks();
  float speed = 20, bossDamage = 1;
  PerkManager::ApplyToBullet(speed, bossDamage);
  // Half again on both values: 20 * 1.5 = 30 for the speed and 1 * 1.5 for the boss damage. Both
  // arguments are changed in place.
  EXPECT_FLOAT_EQ(speed, 30);
  EXPECT_FLOAT_EQ(bossDamage, 1.5f);
}

// --- look slots ---

class LooksTest : public PerksTest {
 protected:
  // A parent with one variant per ID in `ids` (0: no identifier).
  engine::GameObject& Variants(const std::vector<int>& ids) {
    auto& parent = world->CreateObject("Variants");
    for (std::size_t i = 0; i < ids.size(); ++i) {
      auto& child = world->CreateObject("V" + std::to_string(i), &parent);
      if (ids[i] != 0) child.AddComponent<Torvex::SkinIdentifier>().id = ids[i];
    }
    return parent;
  }
  static std::vector<bool> Shown(const engine::GameObject& parent) {
    std::vector<bool> out;
    for (const auto* child : parent.children()) out.push_back(child->activeSelf());
    return out;
  }
};

TEST_F(LooksTest, ASlotShowsExactlyTheVariantsOfTheStoredId) {
  // ID 1 appears at positions 1 and 3, so a controller that stopped at its first match would be
  // caught.
  auto& hats = Variants({3, 1, 2, 1});
  auto& controller = world->CreateObject("Head").AddComponent<Torvex::HatSkinController>();
  controller.skinParent = &hats;
  Frames(1);
  EXPECT_EQ(Shown(hats), (std::vector<bool>{false, false, false, false})) << "hat 0: none worn";
  SaveManager::SetCurrentHatID(1);
  hub->UpdateAllSkins();
  EXPECT_EQ(Shown(hats), (std::vector<bool>{false, true, false, true})) << "two variants with the same ID";
  EXPECT_EQ(trace.Count("event", "onSkinUpdate"), 1);
}

TEST_F(LooksTest, TheGunIsMatchedByPositionAndTheTrailOnlyAtItsStart) {
  // None of the 21 variants has an identifier, which leaves position as the only way to match: gun
  // 9 is the child at index 8.
  auto& guns = Variants(std::vector<int>(21, 0));
  auto& gun = world->CreateObject("Gun").AddComponent<Torvex::GunSkinController>();
  gun.skinParent = &guns;
  auto& trails = Variants({1, 2});
  auto& trail = world->CreateObject("Trail").AddComponent<Torvex::TrailSkinController>();
  trail.skinParent = &trails;
  SaveManager::SetCurrentGunID(9);
  Frames(1);
  std::vector<bool> ninth(21, false);
  ninth[8] = true;
  EXPECT_EQ(Shown(guns), ninth);
  // Changed after the trail's first frame, so the update reaches the gun but leaves the trail on
  // variant 1.
  SaveManager::SetCurrentTrailID(2);
  hub->UpdateAllSkins();
  EXPECT_EQ(Shown(trails), (std::vector<bool>{true, false}))
      << "a new trail shows from the next trail's start";
}

}  // namespace
