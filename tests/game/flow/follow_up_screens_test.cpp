// The screens that follow a won level: missions, gear drop, briefcase, gun unlock, golden chest, the
// two shop moments, or the win screen — first match wins.
#include <limits>

#include "engine/core/reflect.h"
#include "game/missions/mission_manager.h"
#include "game/rewards/gear_drop_handler.h"
#include "game/rewards/golden_chest_canvas.h"
#include "game/services/max_variables_manager.h"
#include "game/shooter/player_controller.h"
#include "game/shops/buy_item_canvas.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using level_test::LevelTest;
using level_test::MakeTemplate;
using level_test::ScreenTemplate;
using Torvex::LevelManager;
using Torvex::SaveManager;

// The spawn trace also holds other screens, so WinLevel keeps only these paths. A follow-up screen
// missing from this list would go unseen by the tests.
const std::vector<std::string> kFollowUps = {"screens/WinCanvas",         "screens/BuyBulletCanvas",
                                             "screens/BuyGearCanvas",     "screens/GoldenChestCanvas",
                                             "screens/GunUnlockedCanvas", "screens/BriefCaseCanvas",
                                             "screens/MissionCanvas"};

// Takes the place of the mission manager through its static instance: the test decides whether a
// mission is complete, and the events the level reports are kept for checking.
class MissionsDouble final : public Torvex::MissionManager {
 public:
  bool complete = false;
  std::vector<Torvex::MissionObj::MissionType> events;
  void TryLogMissionEvent(Torvex::MissionObj::MissionType type) override { events.push_back(type); }
  bool hasCompleteMission() const override { return complete; }
};

class GearDropDouble final : public Torvex::GearDropHandler {
 public:
  int opened = 0;
  // With this answer and the instance set, the level opens the gear drop on a win, which the drop
  // test relies on.
  bool GearUnlocked() override { return false; }
  void OpenGearDropCanvas() override { ++opened; }
};

// Gives the level a template for every follow-up screen, so which one opens depends only on the
// level won and on the keys, flags and managers that a test sets. WinLevel then plays the win and
// reports the screens from the spawn trace.
class FollowUpScreensTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The templates below name these components by type, so the names must be known before a
    // template is instantiated.
    auto& registry = engine::TypeRegistry::Get();
    registry.RegisterComponent<Torvex::GoldenChestCanvas>("GoldenChestCanvas");
    registry.RegisterComponent<Torvex::BuyItemCanvas>("BuyItemCanvas");
    lm = &AddLevelManager();
    lm->buyBulletCanvas =
        MakeTemplate("screens/BuyBulletCanvas", {{"components", {{{"type", "BuyItemCanvas"}}}}});
    lm->buyGearCanvas =
        MakeTemplate("screens/BuyGearCanvas", {{"components", {{{"type", "BuyItemCanvas"}}}}});
    lm->goldenChestCanvas =
        MakeTemplate("screens/GoldenChestCanvas", {{"components", {{{"type", "GoldenChestCanvas"}}}}});
    lm->gunUnlockedCanvas = ScreenTemplate("GunUnlockedCanvas");
    lm->briefCaseCanvas = ScreenTemplate("BriefCaseCanvas");
    lm->missionCanvas = ScreenTemplate("MissionCanvas");
    // Levels 5 and 10 are the gun unlock moments; tests about other screens use different levels
    // unless they check which screen comes first.
    auto sniper = std::make_shared<Torvex::GunCategoryObj>();
    sniper->unlockLevel = 5;
    auto assault = std::make_shared<Torvex::GunCategoryObj>();
    assault->unlockLevel = 10;
    lm->sniperRifleObj = sniper;
    lm->assaultRifleObj = assault;
    Frames(1);
  }
  void TearDown() override {
    // These static pointers refer to objects of this test's world and would carry over into the
    // next test if left set.
    Torvex::MissionManager::instance = nullptr;
    Torvex::GearDropHandler::instance = nullptr;
    Torvex::MaxVariablesManager::instance = nullptr;
    LevelTest::TearDown();
  }

  // Wins the level now and returns the follow-up screens created within `seconds` of real time.
  std::vector<std::string> WinLevel(int levelWon, double seconds = 2) {
    // The stored level must be set before the win, since the win advances it and the shop moments
    // depend on the result. The screens come back in the order they were created, so an expected
    // list of one also proves that no second screen followed. A level is won once, so call this
    // once per SetUp.
    SaveManager::SetHighestLevel(levelWon);
    lm->JustWinGame();
    RealSeconds(seconds);
    std::vector<std::string> out;
    for (const auto& r : trace.Of("spawn")) {
      const std::string path = r.fields.at("template");
      if (std::find(kFollowUps.begin(), kFollowUps.end(), path) != kFollowUps.end()) out.push_back(path);
    }
    return out;
  }
  using Screens = std::vector<std::string>;
  LevelManager* lm = nullptr;
};

struct MomentCase {
  int levelWon;
  std::string screen;
};

// The win moves the stored level on by one first, so 7, 27 and 47 become 8, 28 and 48 for bullets,
// and 22, 42 and 62 become 23, 43 and 63 for gear. Winning level 2 gives 3, twenty below the first
// gear moment, and still makes no offer.
TEST_F(FollowUpScreensTest, ShopMomentsCountOnTheAdvancedLevel) {
  // Fresh levels per case: a level is won once.
  const std::vector<MomentCase> cases = {
      {7, "screens/BuyBulletCanvas"}, {27, "screens/BuyBulletCanvas"}, {47, "screens/BuyBulletCanvas"},
      {17, "screens/WinCanvas"},      {22, "screens/BuyGearCanvas"},   {42, "screens/BuyGearCanvas"},
      {2, "screens/WinCanvas"},       {8, "screens/WinCanvas"},        {62, "screens/BuyGearCanvas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level won " + std::to_string(c.levelWon));
    // Rebuilds the fixture by hand for each case. The framework's own SetUp and TearDown still run
    // around the test, so the pairs stay balanced.
    TearDown();
    SetUp();
    EXPECT_EQ(WinLevel(c.levelWon), Screens{c.screen});
    EXPECT_EQ(SaveManager::HighestLevel(), c.levelWon + 1);
  }
}

// The offer receives the level's win screen template, so that it can lead on to that screen when
// it is done.
TEST_F(FollowUpScreensTest, OffersAreHandedTheWinScreen) {
  EXPECT_EQ(WinLevel(7), Screens{"screens/BuyBulletCanvas"});
  auto* offer = world->Find<Torvex::BuyItemCanvas>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->winCanvas, lm->winCanvas);
}

// Level 7 is also a bullet shop moment, so this shows the order of the two and not just that the
// chest opens.
TEST_F(FollowUpScreensTest, AGoldenKeyOpensTheChestBeforeTheShop) {
  SaveManager::SetGoldenKeyCount(1);
  EXPECT_EQ(WinLevel(7), Screens{"screens/GoldenChestCanvas"});
  auto* chest = world->Find<Torvex::GoldenChestCanvas>();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->winCanvas, lm->winCanvas);
}

TEST_F(FollowUpScreensTest, TheLevelThatUnlocksAGunCategoryOffersTheGun) {
  EXPECT_EQ(WinLevel(5), Screens{"screens/GunUnlockedCanvas"});
  TearDown();
  SetUp();
  SaveManager::SetGoldenKeyCount(1);  // the gun offer comes before the chest
  EXPECT_EQ(WinLevel(10), Screens{"screens/GunUnlockedCanvas"});
}

// Level 5 would offer the sniper category; with gun_meta at 0 that step is passed over and the
// chain ends at the win screen.
TEST_F(FollowUpScreensTest, WithTheGunFeatureSwitchedOffNoGunOfferFollows) {
  auto& variables = world->CreateObject("Variables").AddComponent<Torvex::MaxVariablesManager>();
  variables.gun_meta = 0;
  Torvex::MaxVariablesManager::instance = &variables;
  EXPECT_EQ(WinLevel(5), Screens{"screens/WinCanvas"});
}

TEST_F(FollowUpScreensTest, ACompleteMissionIsShownFirstAndTheWinScreenWaitsForIt) {
  auto& missions = world->CreateObject("Missions").AddComponent<MissionsDouble>();
  missions.complete = true;
  Torvex::MissionManager::instance = &missions;
  EXPECT_EQ(WinLevel(3), Screens{"screens/MissionCanvas"});
  EXPECT_EQ(missions.events, std::vector{Torvex::MissionObj::MissionType::LevelComplete});

  // The level holds back the win screen while this object exists; once it is destroyed, the screen
  // follows within three frames.
  world->Destroy(*lm->missionCanvasRef);  // the player closes the mission screen
  Frames(3);
  EXPECT_EQ(trace.Count("spawn", "screens/WinCanvas"), 1);
}

// The key and level 7 would otherwise bring the chest or the bullet shop, so the empty list shows
// that the drop replaces both. The replay canvas must be hidden even though no screen was created.
TEST_F(FollowUpScreensTest, AReadyGearDropOpensInsteadOfAnyScreen) {
  auto& drop = world->CreateObject("GearDrop").AddComponent<GearDropDouble>();
  Torvex::GearDropHandler::instance = &drop;
  SaveManager::SetGoldenKeyCount(1);
  EXPECT_EQ(WinLevel(7), Screens{});
  EXPECT_EQ(drop.opened, 1);
  EXPECT_FALSE(lm->replayCanvasRef->activeSelf());
}

// Level 5 also unlocks a gun, so this fixes the briefcase ahead of the gun offer.
TEST_F(FollowUpScreensTest, ABriefcaseLevelOpensTheBriefcase) {
  lm->briefCaseLevel = true;
  EXPECT_EQ(WinLevel(5), Screens{"screens/BriefCaseCanvas"});
  EXPECT_TRUE(lm->briefCaseCanvasRef);
}

// With a shooter present, three seconds after the win no screen has opened yet. The frame before
// the win lets the shooter start, and StepUntil allows three more seconds for its animation to
// end.
TEST_F(FollowUpScreensTest, TheWinScreenWaitsForTheShootersEndAnimation) {
  auto& player = world->CreateObject("Player").AddComponent<Torvex::PlayerController>();
  Frames(1);
  EXPECT_EQ(WinLevel(3, 3.0), Screens{});
  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "screens/WinCanvas") == 1; }, 3));
  EXPECT_TRUE(player.endAnimDone);
  EXPECT_FALSE(lm->replayCanvasRef->activeSelf());
}

}  // namespace

namespace {

TEST_F(FollowUpScreensTest, AFollowUpScreenTheLevelDoesNotSetIsSkippedAndTheWinScreenStillOpens) {
  struct Case {
    const char* label;
    int levelWon;
    int goldenKeys;
    bool briefCase;
    // A pointer to member names the one template the case takes away, so a single loop can cover
    // every kind of screen.
    std::shared_ptr<const engine::Template> LevelManager::*absent;
    Screens opened;
  };
  const std::vector<Case> cases = {
      {"bullet skin offer after the 7th win",
       7,
       0,
       false,
       &LevelManager::buyBulletCanvas,
       {"screens/WinCanvas"}},
      {"gear offer after the 22nd win", 22, 0, false, &LevelManager::buyGearCanvas, {"screens/WinCanvas"}},
      {"golden chest with a key", 3, 1, false, &LevelManager::goldenChestCanvas, {"screens/WinCanvas"}},
      // The chain goes on to the next match, not straight to the win screen.
      {"golden chest with a key on a shop moment",
       7,
       1,
       false,
       &LevelManager::goldenChestCanvas,
       {"screens/BuyBulletCanvas"}},
      {"gun unlocked offer", 5, 0, false, &LevelManager::gunUnlockedCanvas, {"screens/WinCanvas"}},
      {"briefcase", 3, 0, true, &LevelManager::briefCaseCanvas, {"screens/WinCanvas"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    // Must come after SetUp, which fills in every template, and before the win, which reads them.
    lm->*c.absent = nullptr;
    lm->briefCaseLevel = c.briefCase;
    SaveManager::SetGoldenKeyCount(c.goldenKeys);
    EXPECT_EQ(WinLevel(c.levelWon), c.opened);
    EXPECT_EQ(SaveManager::HighestLevel(), c.levelWon + 1);
    bool logged = false;
    for (const auto& r : trace.Of("log")) {
      logged = logged ||
               r.fields.at("text").get<std::string>().find("the next screen follows") != std::string::npos;
    }
    EXPECT_TRUE(logged) << "the skipped screen leaves a log line";
  }
}

// Adding one to the largest int would overflow, which is undefined for signed numbers, so the
// stored level has to stay where it is while the win screen opens as usual.
TEST_F(FollowUpScreensTest, ALevelAtTheTopOfTheIntRangeStaysThereOnAWin) {
  EXPECT_EQ(WinLevel(std::numeric_limits<int>::max()), Screens{"screens/WinCanvas"});
  EXPECT_EQ(SaveManager::HighestLevel(), std::numeric_limits<int>::max());
}

}  // namespace
