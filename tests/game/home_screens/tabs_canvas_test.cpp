// The home tab bar: the gun tab's lock and tutorial pointer, the four badges and the rule that raises
// the gun badge when some gun can be upgraded.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "game/progress/save_manager.h"
#include "game/screens/tabs_canvas.h"
#include "game/services/max_variables_manager.h"
#include "tests/game/home_screens/home_test_support.h"

namespace {

using level_test::MakeTemplate;
using Torvex::GunCategoryObj;
using Torvex::SaveManager;
using Torvex::TabsCanvas;

// Makes a category whose upgrade from level n costs costStep * n, held at index n - 1. With a step
// of 200 the six costs run from 200 to 1200, and at level 7 there is none left.
std::shared_ptr<GunCategoryObj> Category(int unlockLevel, int costStep) {
  auto category = std::make_shared<GunCategoryObj>();
  category->unlockLevel = unlockLevel;
  for (int level = 1; level <= 6; ++level) category->upgradeCosts.push_back(costStep * level);
  return category;
}

class TabsTest : public home_test::HomeTest {
 protected:
  // The tab bar as its template lays it out: every badge, the cover and the pointer start hidden.
  TabsCanvas& AddTabs() {
    // Nothing here runs a frame, so a test can still change the save or the fields before the tab
    // bar starts.
    auto& root = world->CreateObject("TabsCanvas");
    auto& tabs = root.AddComponent<TabsCanvas>();
    tabs.gunTutContent = &Child(root, "GunTut", false);
    tabs.gunButtonBlock = &Child(root, "GunBlock", false);
    tabs.gunImg = &Child(root, "GunIcon", true).AddComponent<engine::Image>();
    tabs.gunSprite = gunSprite;
    tabs.lockSprite = lockSprite;
    tabs.gunNotification = &Child(root, "GunBadge", false);
    tabs.bulletNotification = &Child(root, "BulletBadge", false);
    tabs.lookNotification = &Child(root, "LookBadge", false);
    tabs.missionNotification = &Child(root, "MissionBadge", false);
    // The three unlock levels differ, so a test can open the rifles one at a time while the pistol
    // is available from the beginning.
    tabs.pistolCategory = Category(0, 100);
    tabs.sniperRifleCategory = Category(5, 200);
    tabs.assaultRifleCategory = Category(10, 300);
    return tabs;
  }
  // Has to be called before the tab bar's first frame, since the bar takes its own gun_meta from
  // the remote value. Tests that never call this run with the gun feature on.
  void SetGunMeta(float value) {
    auto& remote = world->CreateObject("Remote").AddComponent<Torvex::MaxVariablesManager>();
    remote.gun_meta = value;
    Torvex::MaxVariablesManager::instance = &remote;
  }
  // The order is gun, bullet, look, mission; the badge positions in the tab cases below count on
  // it.
  static std::vector<bool> Badges(const TabsCanvas& tabs) {
    return {tabs.gunNotification->activeSelf(), tabs.bulletNotification->activeSelf(),
            tabs.lookNotification->activeSelf(), tabs.missionNotification->activeSelf()};
  }

  // Tests compare these by pointer, so the tab bar must show these very sprites, not others with
  // the same path.
  std::shared_ptr<const engine::Sprite> gunSprite = home_test::MakeSprite("textures/ui/tab_gun.png");
  std::shared_ptr<const engine::Sprite> lockSprite = home_test::MakeSprite("textures/ui/lock.png");
};

TEST_F(TabsTest, AGunBadgeShowsWhenSomeGunCanBeUpgradedNow) {
  struct Case {
    const char* label;
    int pistol, sniper, assault;
    float coins;
    int highestLevel;
    bool badge;
  };
  // Pistol costs 100 per level, sniper 200 (open after level 5), assault 300 (open after level 10).
  const Case cases[] = {
      {"sniper affordable but not open yet", 7, 2, 1, 1000, 4, false},
      {"sniper opens only once its level is won", 7, 2, 1, 1000, 5, false},
      {"sniper open", 7, 2, 1, 1000, 6, true},
      {"pistol cost paid exactly", 3, 7, 7, 300, 1, true},
      {"pistol cost not quite paid", 3, 7, 7, 299.5f, 1, false},
      {"assault's last upgrade", 7, 7, 6, 1800, 11, true},
      {"assault not open", 7, 7, 6, 1800, 10, false},
      {"everything fully upgraded", 7, 7, 7, 1e6f, 100, false},
      {"a damaged pistol level", 0, 7, 7, 1e6f, 100, false},
  };
  // One tab bar serves all the cases and no frame is run: the rule reads the save at each call. A
  // rifle opens when the highest level is above its unlock level, so with 5 the sniper is closed
  // at level 5 and open at 6. Paying the exact cost is enough: at pistol level 3 the price is 300,
  // so 300 coins do and 299.5 do not. Level 0 has no price and counts as nothing to buy.
  TabsCanvas& tabs = AddTabs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SaveManager::SetPistolLevel(c.pistol);
    SaveManager::SetSniperRifleLevel(c.sniper);
    SaveManager::SetAssaultRifleLevel(c.assault);
    SaveManager::SetCoins(c.coins);
    SaveManager::SetHighestLevel(c.highestLevel);
    EXPECT_EQ(tabs.CanShowGunNotification(), c.badge);
  }
}

TEST_F(TabsTest, AtTheStartTheBadgesFollowTheirFlagsAndAnUpgradableGunRaisesItsOwn) {
  SaveManager::SetCoins(1000);  // the pistol's next upgrade is affordable
  SaveManager::SetBulletNotification(1);
  SaveManager::SetMissionNotification(1);
  TabsCanvas& tabs = AddTabs();
  // The first frame runs the start of the tab bar, which raises the gun flag by itself and then
  // shows the badges whose flags are set. The look flag was never raised, so that badge stays
  // hidden.
  Frames(1);
  EXPECT_EQ(SaveManager::GunNotification(), 1);
  EXPECT_EQ(Badges(tabs), (std::vector<bool>{true, true, false, true}));
  EXPECT_FALSE(tabs.gunButtonBlock->activeSelf());
  EXPECT_EQ(tabs.gunImg->sprite, gunSprite);
  EXPECT_EQ(TabsCanvas::instance.Get(), &tabs);
}

TEST_F(TabsTest, WithTheGunFeatureOffTheGunTabIsLockedAndNoBadgeIsTouched) {
  // The save below gives the bar a reason for everything it must not do: the tutorial's level for
  // the pointer, plenty of coins for the gun badge and a raised flag for the bullet badge.
  SetGunMeta(0);
  SaveManager::SetHighestLevel(3);  // the level of the gun tutorial
  SaveManager::SetCoins(1e6f);
  SaveManager::SetBulletNotification(1);
  TabsCanvas& tabs = AddTabs();
  Frames(1);
  EXPECT_EQ(tabs.gun_meta, 0);
  EXPECT_TRUE(tabs.gunButtonBlock->activeSelf());
  EXPECT_EQ(tabs.gunImg->sprite, lockSprite);
  EXPECT_FALSE(tabs.gunTutContent->activeSelf());
  EXPECT_EQ(Badges(tabs), (std::vector<bool>{false, false, false, false})) << "the template's look stays";
  // Counts writes to the stored flag, so it must come before the test writes that flag itself.
  EXPECT_EQ(trace.Count("pref", "GunNotification"), 0);

  // Raising the gun badge is refused too: hidden, and the stored flag left as it was.
  SaveManager::SetGunNotification(1);
  // The flag is 1 at this point, so a call that wrongly stored 0 would show. Neither raising nor
  // lowering the badge may touch it while the feature is off.
  tabs.ToggleGunNotification(true);
  EXPECT_FALSE(tabs.gunNotification->activeSelf());
  tabs.ToggleGunNotification(false);
  EXPECT_EQ(SaveManager::GunNotification(), 1);
}

TEST_F(TabsTest, TheGunTutorialPointsAtTheGunTabOnLevelThreeUntilItIsOpened) {
  struct Case {
    int highestLevel, tutorialDone;
    bool pointer;
  };
  // The pointer needs both conditions at once, highest level exactly 3 and the tutorial not done;
  // each of the other cases breaks one of them.
  for (const Case& c : {Case{3, 0, true}, Case{3, 1, false}, Case{2, 0, false}, Case{4, 0, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.highestLevel) + ", tutorial done " +
                 std::to_string(c.tutorialDone));
    // Each case needs a fresh world, save and trace. The framework has already called SetUp once
    // and will call TearDown at the end, so doing them in this order keeps the pairs matched.
    TearDown();
    SetUp();
    SaveManager::SetHighestLevel(c.highestLevel);
    SaveManager::SetGunTutorialDone(c.tutorialDone);
    TabsCanvas& tabs = AddTabs();
    tabs.gunCanvas = MakeTemplate("screens/GunCanvas", {{"name", "GunCanvas"}});
    Frames(1);
    EXPECT_EQ(tabs.gunTutContent->activeSelf(), c.pointer);

    tabs.OpenGunCanvas();
    // Opening the armory hides the pointer whether or not it was showing, and creates the screen
    // once.
    EXPECT_FALSE(tabs.gunTutContent->activeSelf());
    EXPECT_EQ(trace.Count("spawn", "screens/GunCanvas"), 1);
  }
}

TEST_F(TabsTest, OpeningATabOpensItsScreenAndClearsItsBadge) {
  struct Case {
    const char* operation;
    std::size_t badge;  // position in Badges()
    std::function<int()> flag;
    bool hasScreen;  // screens of later features have no template yet: the tab opens nothing
  };
  // The operations are given by name, as a template's button would bind them, and each row pairs
  // one with the flag and the badge it has to clear.
  const Case cases[] = {
      {"OpenGunCanvas", 0, SaveManager::GunNotification, true},
      {"OpenBulletSkinCanvas", 1, SaveManager::BulletNotification, true},
      {"OpenGearEquipCanvas", 2, SaveManager::LookNotification, false},
      {"OpenMissionsCanvas", 3, SaveManager::MissionNotification, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    TearDown();
    SetUp();
    SaveManager::SetGunNotification(1);
    SaveManager::SetBulletNotification(1);
    SaveManager::SetLookNotification(1);
    SaveManager::SetMissionNotification(1);
    TabsCanvas& tabs = AddTabs();
    auto screen = MakeTemplate("screens/Opened", {{"name", "Opened"}});
    // One template stands for all four screens, so a single spawn count is enough. Without it the
    // fields stay empty, and the tab still has to clear its badge.
    if (c.hasScreen)
      tabs.gunCanvas = tabs.bulletSkinCanvas = tabs.gearEquipCanvas = tabs.missionsCanvas = screen;
    Frames(1);
    // All four badges must be up first, or a badge found hidden afterwards would prove nothing.
    ASSERT_EQ(Badges(tabs), (std::vector<bool>{true, true, true, true}));

    engine::InvokeOperation(tabs, c.operation, nullptr);
    EXPECT_EQ(c.flag(), 0);
    // Just the opened tab's badge may change; comparing the whole row also catches an operation
    // that clears a neighbour's.
    std::vector<bool> expected{true, true, true, true};
    expected[c.badge] = false;
    EXPECT_EQ(Badges(tabs), expected);
    EXPECT_EQ(trace.Count("spawn", "screens/Opened"), c.hasScreen ? 1 : 0);
  }
}

}  // namespace
