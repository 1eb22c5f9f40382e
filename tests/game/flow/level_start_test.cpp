// The start of a level (its screens, the title, the skip grant), the start and shot operations, and
// the scene loads that end a level.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/reflect.h"
#include "engine/scene/scene_manager.h"
#include "game/shops/golden_gun_canvas.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using level_test::LevelTest;
using level_test::ScreenTemplate;
using Torvex::LevelManager;
using Torvex::SaveManager;

// Drives a level manager through its first frames, its operations and its scene loads in a
// headless world, then compares the trace, the screen references and the time scale with what is
// expected. AddLevelManager only wakes the manager and Start runs in the next frame, so most tests
// step one frame before they read anything. The canvas double counts golden gun starts. The tests
// at the end use real scenes, reach the manager through its static instance, and read the order of
// loads from the trace.
class GoldenGunDouble final : public Torvex::GoldenGunCanvas {
 public:
  int started = 0;
  void StartGoldenExperience(const std::string& adUnitId, const engine::services::AdReward&) override {
    EXPECT_EQ(adUnitId, "");
    ++started;
  }
};

class LevelStartTest : public LevelTest {
 protected:
  // The templates are assigned after the manager has woken but before its Start, so a caller must
  // step a frame before the screens exist.
  LevelManager& AddLevelWithScreens() {
    LevelManager& lm = AddLevelManager();
    lm.enemyCountCanvas = ScreenTemplate("EnemyCountCanvas");
    lm.retryLevelCanvas = ScreenTemplate("RetryLevelCanvas");
    lm.levelDisplayCanvas = ScreenTemplate("LevelDisplayCanvas");
    lm.currencyManager = ScreenTemplate("CurrencyManager");
    lm.currencyCanvas = ScreenTemplate("CurrencyCanvas");
    lm.tabsCanvas = ScreenTemplate("TabsCanvas");
    lm.fpsCanvas = ScreenTemplate("FPSCanvas");
    lm.goldenGunCanvas = ScreenTemplate("GoldenGunCanvas");
    lm.userSettingsCanvas = ScreenTemplate("UserSettingsCanvas");
    lm.titleCanvas = ScreenTemplate("TitleCanvas");
    lm.tutorialCanvas = ScreenTemplate("TutorialCanvas");
    return lm;
  }
  // Template paths in the order they were recorded, so comparing the whole list checks the order
  // and rules out extra spawns.
  std::vector<std::string> Spawned() const {
    std::vector<std::string> out;
    for (const auto& r : trace.Of("spawn")) out.push_back(r.fields.at("template"));
    return out;
  }
};

TEST_F(LevelStartTest, TheFirstLevelOfARunCreatesEveryScreenAndTheTitleInOrder) {
  // Starts from a scale other than 1, so the check for 1 below shows that the level's start resets
  // it.
  world->SetTimeScale(0.5f);
  LevelManager& lm = AddLevelWithScreens();
  EXPECT_EQ(LevelManager::instance.Get(), &lm);
  Frames(1);
  EXPECT_EQ(Spawned(), (std::vector<std::string>{
                           "screens/EnemyCountCanvas", "screens/RetryLevelCanvas",
                           "screens/LevelDisplayCanvas", "screens/CurrencyManager", "screens/CurrencyCanvas",
                           "screens/TabsCanvas", "screens/FPSCanvas", "screens/GoldenGunCanvas",
                           "screens/UserSettingsCanvas", "screens/TitleCanvas", "screens/TutorialCanvas"}));
  EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);
  EXPECT_EQ(world->time().targetFrameRate, 300);
  EXPECT_FALSE(Torvex::GameManager::firstOpen);
  EXPECT_TRUE(lm.titleCanvasRef);
  EXPECT_TRUE(lm.tabsCanvasRef);
}

TEST_F(LevelStartTest, EachLevelReportsTheAppActiveStartingAnalyticsTheFirstTime) {
  auto& analytics = engine::services::Platform::Get().GetAnalytics();
  ASSERT_FALSE(analytics.IsInitialized());
  AddLevelManager();
  EXPECT_EQ(analytics.ActivationCount(), 0);  // once the service has started
  Frames(1);
  EXPECT_EQ(analytics.ActivationCount(), 1);
  // The service is already running by now, so the second level's activation counts at once and no
  // frame is stepped before the check.
  AddLevelManager();
  EXPECT_EQ(analytics.ActivationCount(), 2);
}

TEST_F(LevelStartTest, LaterLevelsOfTheRunShowNoTitle) {
  // Stands in for an earlier level of the run. The flag is static, and SetUp puts it back to true
  // for the next test.
  Torvex::GameManager::firstOpen = false;
  LevelManager& lm = AddLevelWithScreens();
  Frames(1);
  EXPECT_EQ(trace.Count("spawn", "screens/TitleCanvas"), 0);
  EXPECT_FALSE(lm.titleCanvasRef);
  EXPECT_EQ(trace.Count("spawn", "screens/TutorialCanvas"), 1);
}

TEST_F(LevelStartTest, ASkippedLevelStartsWithTheGoldenGunAndTheSkipIsConsumed) {
  auto& gg = world->CreateObject("GoldenGun").AddComponent<GoldenGunDouble>();
  Torvex::GoldenGunCanvas::instance = &gg;
  // Only a stored 1 starts the golden gun; 5 is ignored just like 0, yet each value is back at 0
  // after the start.
  for (int skip : {1, 0, 5}) {
    SCOPED_TRACE(skip);
    gg.started = 0;
    SaveManager::SetSkipClicked(skip);
    auto& lm = AddLevelManager();
    Frames(1);
    EXPECT_EQ(gg.started, skip == 1 ? 1 : 0);
    EXPECT_EQ(SaveManager::SkipClicked(), 0);
    // Removes this manager and lets a frame pass before the next value is tried, so that two
    // levels do not overlap.
    world->Destroy(lm.gameObject());
    Frames(1);
  }
  // The fixture's TearDown does not reset this static, so the test clears it before the world
  // holding the double goes away.
  Torvex::GoldenGunCanvas::instance = nullptr;
}

TEST_F(LevelStartTest, StartGameRaisesOnGameStartAtTheEndOfTheFrame) {
  LevelManager& lm = AddLevelWithScreens();
  Frames(1);
  int raisedDuringCall = 0;
  auto connection = lm.onGameStart.Attach([&] { ++raisedDuringCall; });
  engine::InvokeOperation(lm, "StartGame", nullptr);
  // The tabs are hidden within the call, but the event has to wait: nothing is raised until the
  // frame below runs.
  EXPECT_EQ(raisedDuringCall, 0);
  EXPECT_FALSE(lm.tabsCanvasRef->activeSelf());
  Frames(1);
  EXPECT_EQ(trace.Events(), std::vector<std::string>{"onGameStart"});
}

TEST_F(LevelStartTest, ShotsHideTheHomeScreensAndTheGoldenGunRunsAtHalfSpeed) {
  LevelManager& lm = AddLevelWithScreens();
  Frames(1);
  lm.OnBulletShot();
  EXPECT_FALSE(lm.tabsCanvasRef->activeSelf());
  EXPECT_FALSE(lm.goldenGunCanvasRef->activeSelf());
  EXPECT_TRUE(lm.levelDisplayCanvasRef->activeSelf());

  lm.GoldenExperienceClicked();
  EXPECT_FALSE(lm.tutorialCanvasRef->activeSelf());
  EXPECT_FALSE(lm.levelDisplayCanvasRef->activeSelf());
  // Stopping also brings back the tabs, which the earlier shot had hidden, not only the two
  // screens that the click hid.
  lm.GoldenExperienceStopped();
  EXPECT_TRUE(lm.tutorialCanvasRef->activeSelf());
  EXPECT_TRUE(lm.tabsCanvasRef->activeSelf());
  EXPECT_TRUE(lm.levelDisplayCanvasRef->activeSelf());

  lm.OnGoldenBulletShot();
  EXPECT_FLOAT_EQ(world->timeScale(), 0.5f);
  // Neither the click nor the stop adds a level event; the two shots account for the whole list.
  EXPECT_EQ(trace.Events(), (std::vector<std::string>{"onBulletShot", "onGoldenBulletShot"}));
}

using level_test::SceneLoadTest;

TEST_F(SceneLoadTest, ReplayLevelReloadsAfterPointEightSecondsOfRealTimeInSlowMotion) {
  AddLevel("Level3", "Level4");
  scenes->LoadScene("Level3");
  Frames(2);
  // Drops the first load's records, so Loads sees only the reload.
  trace.records.clear();
  world->SetTimeScale(0.12f);
  const double called = world->time().unscaledTime;
  engine::InvokeOperation(*LevelManager::instance, "ReplayLevel", nullptr);
  // A wait in scaled time would take 0.8 / 0.12, about 6.7 s, and run past this 3 s limit.
  ASSERT_TRUE(StepUntil([&] { return !Loads().empty(); }, 3));
  EXPECT_EQ(Loads(), std::vector<std::string>{"Level3"});
  EXPECT_NEAR(trace.Of("scene").front().t - called, 0.8, 1.5 * level_test::kFrame);
}

TEST_F(SceneLoadTest, PlayNextLevelLoadsTheNextSceneOrFallsBackToTheFirstLevel) {
  AddLevel("Level1", "Level2");
  AddLevel("Level2", "Nowhere");
  scenes->LoadScene("Level1");
  Frames(1);
  // The instance is looked up afresh for each call, because a load replaces the scene along with
  // its manager.
  LevelManager::instance->PlayNextLevel();
  Frames(1);
  EXPECT_EQ(scenes->activeSceneName(), "Level2");

  // A level that names no scene of the game must not leave the player on the win screen.
  engine::InvokeOperation(*LevelManager::instance, "PlayNextLevel", nullptr);
  Frames(1);
  EXPECT_EQ(scenes->activeSceneName(), "Level1");
  // The unknown name never appears as a load; the fallback goes straight to Level1.
  EXPECT_EQ(Loads(), (std::vector<std::string>{"Level1", "Level2", "Level1"}));
}

}  // namespace
