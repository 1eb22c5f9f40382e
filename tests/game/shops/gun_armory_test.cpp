// The gun armory: gun numbering and ownership after upgrades, locked categories, the video upgrade
// offer's moment, and a purchase that lacks coins.
#include <gtest/gtest.h>

#include "engine/media/mesh_renderer.h"
#include "game/progress/save_manager.h"
#include "game/shops/gun_canvas.h"
#include "game/shops/gun_unlock_canvas.h"
#include "tests/game/shops/shops_test_support.h"

namespace {

using Torvex::GunCanvas;
using Torvex::GunType;
using Torvex::SaveManager;

// Each test sets the saved progress first and then calls OpenArmory, because the armory reads that
// progress as it opens. Some tests open several armories in turn; they destroy each one and run a
// frame before the next, so two never act at once.
class ArmoryTest : public shops_test::ShopsTest {
 protected:
  // The armory as its template lays it out, without carousels (it then follows the category alone).
  GunCanvas& OpenArmory() {
    auto& root = world->CreateObject("GunCanvas");
    // Kept inactive while its fields are filled, so the armory can't start half wired. Activating
    // it at the end starts it with everything in place.
    root.SetActive(false);
    auto& armory = root.AddComponent<GunCanvas>();
    for (auto type : {GunType::Pistol, GunType::SniperRifle, GunType::AssaultRifle}) {
      GunCanvas::GunCategorySlot slot;
      // The enum value indexes the array, so the categories below must stay in the order pistol,
      // sniper, assault.
      slot.gunCategoryObj = categories[static_cast<int>(type)];
      slot.greyBG = &Child(root, "Grey" + std::to_string(static_cast<int>(type)), false);
      slot.levelText = &TextChild(root, "Level" + std::to_string(static_cast<int>(type)));
      armory.gunCategorySlots.push_back(slot);
      for (const auto& gun : slot.gunCategoryObj->gunItemObjs) {
        // gunSkins and gunSkinsGO grow together, one entry per gun in ID order. ModelColour relies
        // on this when it looks up a gun by its ID minus one.
        armory.gunSkins.push_back(gun);
        engine::GameObject& model = Child(root, "Model" + std::to_string(gun->id));
        // With green at 0.5 and blue at 0.3, no gun's own colour can be mistaken for the black of
        // a locked one.
        model.AddComponent<engine::MeshRenderer>().material().color = OwnColour(gun->id);
        armory.gunSkinsGO.emplace_back(&model);
      }
    }
    armory.lockImg = &Child(root, "Lock", false);
    armory.equippedText = &Child(root, "Equipped", false);
    armory.upgradeGreenButton = &Child(root, "Green", false);
    armory.upgradeGreyButton = &Child(root, "Grey", false);
    armory.upgradeCostTextGreen = &TextChild(root, "GreenCost");
    armory.skinNameText = &TextChild(root, "Name");
    armory.upgradeTutContent = &Child(root, "Tutorial", false);
    armory.rvUpgradeCanvas = level_test::ScreenTemplate("GunRVUpgradeCanvas");
    root.SetActive(true);
    Frames(2);  // the opening sequence has run
    return armory;
  }

  // Each display model's own colour, different for every gun.
  static engine::Color OwnColour(int id) { return {0.04f * static_cast<float>(id), 0.5f, 0.3f, 1}; }

  static engine::Color ModelColour(const GunCanvas& armory, int id) {
    // IDs start at 1 and the list at 0. The ID must belong to an existing gun, as nothing checks
    // the range.
    return armory.gunSkinsGO[static_cast<std::size_t>(id - 1)]->GetComponent<engine::MeshRenderer>()->color();
  }

  // The numbers are the levels to be won before a category opens: none for pistols, 8 for sniper
  // rifles, 16 for assault rifles.
  std::shared_ptr<Torvex::GunCategoryObj> categories[3] = {
      shops_test::GunCategory(GunType::Pistol, 0), shops_test::GunCategory(GunType::SniperRifle, 8),
      shops_test::GunCategory(GunType::AssaultRifle, 16)};
};

TEST_F(ArmoryTest, FreshProgressShowsThePistolEquippedAndTheFirstUpgradesCost) {
  SaveManager::SetCoins(50);
  GunCanvas& armory = OpenArmory();
  EXPECT_EQ(armory.currentDisplayedGunIndex, 0);
  EXPECT_TRUE(armory.equippedText->activeSelf());
  EXPECT_EQ(armory.skinNameText->text, "Gun1");
  // Moves from the equipped pistol to the second gun, which is still locked and so shows the lock
  // and no name.
  armory.NextGun();
  EXPECT_TRUE(armory.lockImg->activeSelf());
  EXPECT_EQ(armory.skinNameText->text, "");
  EXPECT_TRUE(armory.upgradeGreyButton->activeSelf()) << "50 coins do not pay 100";
  EXPECT_FALSE(armory.upgradeGreenButton->activeSelf());
}

TEST_F(ArmoryTest, AnUpgradeOwnsAndEquipsTheNextGunOfItsCategory) {
  struct Case {
    const char* label;
    GunType type;
    int levelBefore;
    int ownedGun;  // the ID the upgrade owns and equips
  };
  // Each category has seven guns numbered on from the one before. Sniper level 2 is therefore 7 +
  // 2 = 9, and assault level 7 is 14 + 7 = 21.
  const Case cases[] = {{"pistol 3 to 4", GunType::Pistol, 3, 4},
                        {"sniper 1 to 2", GunType::SniperRifle, 1, 9},
                        {"assault 6 to 7", GunType::AssaultRifle, 6, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Saved progress outlives the armory, so guns owned in one case would otherwise carry over
    // into the next.
    SaveManager::ResetGuns();
    Torvex::SetGunLevel(c.type, c.levelBefore);
    // Level 30 is past both 8 and 16, so every category is open.
    SaveManager::SetHighestLevel(30);
    // The equipped gun decides which category the armory opens on, and TryUpgradeGun upgrades that
    // one.
    SaveManager::SetCurrentGunID(Torvex::GunId(c.type, 0));
    SaveManager::SetCoins(10000);
    GunCanvas& armory = OpenArmory();
    armory.TryUpgradeGun();
    EXPECT_EQ(Torvex::GunLevel(c.type), c.levelBefore + 1);
    EXPECT_EQ(SaveManager::Guns()[static_cast<std::size_t>(c.ownedGun - 1)], 1);
    EXPECT_EQ(SaveManager::CurrentGunID(), c.ownedGun);
    // The index counts from zero within the category, so the gun of level 4 has index 3, the same
    // number as the level before.
    EXPECT_EQ(armory.currentDisplayedGunIndex, c.levelBefore) << "the carousel moves to the new gun";
    // An upgrade costs 100 times the current level: from level 6 it takes 600 and leaves 9400.
    EXPECT_FLOAT_EQ(SaveManager::Coins(), 10000.0f - 100.0f * static_cast<float>(c.levelBefore));
    world->Destroy(armory.gameObject());
    Frames(1);
  }
}

TEST_F(ArmoryTest, LockedGunsShowDarkAndAnUnlockedGunRegainsItsOwnColours) {
  SaveManager::SetCoins(10000);
  GunCanvas& armory = OpenArmory();
  EXPECT_EQ(ModelColour(armory, 1), OwnColour(1)) << "owned from the start";
  EXPECT_EQ(ModelColour(armory, 2), (engine::Color{0, 0, 0, 1})) << "locked";
  EXPECT_EQ(ModelColour(armory, 9), (engine::Color{0, 0, 0, 1})) << "locked";
  armory.TryUpgradeGun();
  // The colours are checked only after the animation, which is what brings the model from black to
  // its own look.
  ASSERT_TRUE(StepUntil([&] { return !armory.unlocking; }, 5)) << "the unlock animation ends";
  EXPECT_EQ(ModelColour(armory, 2), OwnColour(2)) << "not white: the gun's own look";
  // The gun after the new one must stay dark, so unlocking touches a single model.
  EXPECT_EQ(ModelColour(armory, 3), (engine::Color{0, 0, 0, 1}));
}

TEST_F(ArmoryTest, ACategoryOpensOnlyOnceItsLevelHasBeenWon) {
  // These are the two sides of the limit. The highest level is the one reached, not yet won, so 8
  // still leaves the sniper rifles closed and 9 means level 8 has been won.
  for (int highest : {8, 9}) {
    SCOPED_TRACE(highest);
    SaveManager::SetHighestLevel(highest);
    GunCanvas& armory = OpenArmory();
    armory.SelectCategory(1);
    const bool open = highest == 9;
    // While the category is closed the selection is refused, and the armory stays on the category
    // it was showing.
    EXPECT_EQ(armory.currentGunCategory == categories[1], open);
    EXPECT_EQ(armory.gunCategorySlots[1].greyBG->activeSelf(), !open);
    EXPECT_EQ(GunCanvas::CategoryUnlocked(8), open);
    world->Destroy(armory.gameObject());
    Frames(1);
  }
}

TEST_F(ArmoryTest, AnUpgradeThatLeavesTooFewCoinsOffersTheVideoAfterTheAnimation) {
  SaveManager::SetPistolLevel(2);
  SaveManager::SetCoins(250);  // pays 200, leaves 50: the next (300) is out of reach
  GunCanvas& armory = OpenArmory();
  armory.TryUpgradeGun();
  // The flag is set within the upgrade call itself. Without this check the wait below could
  // succeed at once, before any animation had begun.
  ASSERT_TRUE(armory.unlocking);
  ASSERT_TRUE(StepUntil([&] { return !armory.unlocking; }, 5)) << "the unlock animation ends";
  EXPECT_EQ(trace.Count("spawn", "screens/GunRVUpgradeCanvas"), 0) << "not during the animation";
  // Taken on the unscaled clock so it can be compared with the trace's times; the offer is due a
  // tenth of a second later.
  const double animationEnd = world->time().unscaledTime;
  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "screens/GunRVUpgradeCanvas") > 0; }, 2));
  EXPECT_NEAR(trace.First("spawn", "screens/GunRVUpgradeCanvas")->t - animationEnd, 0.1, 0.05);
}

TEST_F(ArmoryTest, NoVideoOfferWhenTheNextUpgradeIsAffordableOrNoneIsLeft) {
  for (int level : {2, 6}) {
    SCOPED_TRACE(level);
    SaveManager::SetPistolLevel(level);
    // At level 2 the upgrade takes 200 and leaves 9800, enough for the next at 300. At level 6 the
    // last 600 coins are spent, but level 7 has nothing left to offer.
    SaveManager::SetCoins(level == 2 ? 10000 : 600);  // level 6 → 7 is the last upgrade
    GunCanvas& armory = OpenArmory();
    armory.TryUpgradeGun();
    RealSeconds(3);
    EXPECT_EQ(trace.Count("spawn", "screens/GunRVUpgradeCanvas"), 0);
    world->Destroy(armory.gameObject());
    Frames(1);
  }
}

TEST_F(ArmoryTest, AnUpgradeThatLacksCoinsChangesNothingAndSaysSo) {
  lm->notEnoughMoneyCanvas = level_test::ScreenTemplate("NotEnoughMoneyCanvas");
  // One coin short of the first upgrade's price of 100.
  SaveManager::SetCoins(99);
  GunCanvas& armory = OpenArmory();
  // Counted after the armory has opened, so anything stored while opening isn't blamed on the
  // refused upgrade.
  const std::size_t writes = trace.Of("pref").size();
  armory.TryUpgradeGun();
  EXPECT_EQ(trace.Of("pref").size(), writes) << "nothing stored";
  EXPECT_EQ(SaveManager::PistolLevel(), 1);
  EXPECT_EQ(trace.Count("spawn", "screens/NotEnoughMoneyCanvas"), 1);
}

TEST_F(ArmoryTest, TheFirstUpgradeTutorialShowsAtLevelThreeAndEndsWithTheUpgrade) {
  SaveManager::SetHighestLevel(3);
  // Exactly the price of the first upgrade, which must be enough.
  SaveManager::SetCoins(100);
  GunCanvas& armory = OpenArmory();
  // The armory opens on the second gun, the one the tutorial wants bought, and not on the equipped
  // first one.
  EXPECT_EQ(armory.currentDisplayedGunIndex, 1);
  EXPECT_TRUE(armory.upgradeTutContent->activeSelf());
  armory.TryUpgradeGun();
  EXPECT_EQ(SaveManager::GunTutorialDone(), 1);
  EXPECT_FALSE(armory.upgradeTutContent->activeSelf());
}

TEST_F(ArmoryTest, TheVideoOfferWithoutAdsUpgradesAtOnce) {
  SaveManager::SetPistolLevel(3);
  GunCanvas& armory = OpenArmory();
  auto& offer = world->CreateObject("Offer").AddComponent<Torvex::GunRVUpgradeCanvas>();
  // Without ads there is no video to wait for, so level, equipped gun and animation must all have
  // changed when this returns. The open armory is the one that plays the unlock.
  offer.UpgradeGun();
  EXPECT_EQ(SaveManager::PistolLevel(), 4);
  EXPECT_EQ(SaveManager::CurrentGunID(), 4);
  EXPECT_TRUE(armory.unlocking);
}

TEST_F(ArmoryTest, TheGunUnlockedAnnouncementNamesTheCategoryOfTheLevelJustWon) {
  // Each value is one past a category's limit of 8 or 16, the state right after winning the level
  // that opens it.
  for (int highest : {9, 17}) {
    SCOPED_TRACE(highest);
    SaveManager::SetHighestLevel(highest);
    auto& screen = world->CreateObject("GunUnlockCanvas").AddComponent<Torvex::GunUnlockCanvas>();
    screen.titleText = &TextChild(screen.gameObject(), "Title");
    // Only the sniper category is handed to the screen, yet level 17 must still announce the
    // assault rifle.
    screen.sniperObj = categories[1];
    Frames(1);
    EXPECT_EQ(screen.titleText->text, highest == 9 ? "SNIPER RIFLE" : "ASSAULT RIFLE");
    EXPECT_EQ(SaveManager::GunNotification(), 1);
    world->Destroy(screen.gameObject());
    Frames(1);
  }
}

}  // namespace
