// The HUD counters: the enemy counter's text, the bullet icons of a boss battle, and the frame-rate
// sampler's one sample per real second.
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "game/screens/bullet_count_canvas.h"
#include "game/screens/enemy_count_canvas.h"
#include "game/screens/fps_canvas.h"
#include "game/screens/screens_types.h"
#include "game/world/horde_mode_controller.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using level_test::LevelTest;
using level_test::MakeTemplate;
using Torvex::BulletCountCanvas;
using Torvex::EnemyCountCanvas;
using Torvex::FPSCanvas;
using Torvex::LevelManager;

class HudTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::RegisterUiTypes();
    Torvex::RegisterScreensTypes();
  }
  void TearDown() override {
    Torvex::HordeModeController::instance = nullptr;
    LevelTest::TearDown();
  }
  // Registers `total` enemies and kills `dead` of them.
  void Register(LevelManager& lm, int total, int dead) {
    for (int i = 0; i < total; ++i) lm.AddEnemy(nullptr);
    for (int i = 0; i < dead; ++i) lm.OnEnemyDeath(nullptr);
  }
};

// The template the level flow creates: a text that shows the count.
nlohmann::json EnemyCounterJson() {
  return {{"components",
           {{{"type", "Canvas"}},
            {{"type", "RectTransform"}},
            {{"type", "Text"}, {"text", "-"}},
            {{"type", "EnemyCountCanvas"}, {"display", {{"ref", "."}}}}}}};
}

TEST_F(HudTest, EnemyCounterReadsKilledOverTotalOrKillsAloneInAHorde) {
  struct Case {
    bool horde;
    const char* shown;
  };
  for (const Case& c : {Case{false, "2/5"}, Case{true, "2"}}) {
    SCOPED_TRACE(c.horde ? "horde level" : "ordinary level");
    trace.world = nullptr;  // the trace must not read the world being replaced
    world = std::make_unique<engine::World>();
    trace.world = world.get();
    auto& lm = AddLevelManager();
    lm.enemyCountCanvas = MakeTemplate("screens/EnemyCountCanvas", EnemyCounterJson());
    if (c.horde) {
      auto& horde = world->CreateObject("Horde").AddComponent<Torvex::HordeModeController>();
      Torvex::HordeModeController::instance = &horde;
    }
    Frames(2);  // the level flow creates the counter, which draws itself when it starts
    ASSERT_TRUE(lm.enemyCountCanvasRef);
    auto* text = lm.enemyCountCanvasRef->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, c.horde ? "0" : "0/0");

    // The level flow refreshes it at every registration and death.
    Register(lm, 5, 2);
    EXPECT_EQ(text->text, c.shown);
    Torvex::HordeModeController::instance = nullptr;
  }
}

TEST_F(HudTest, EnemyCounterDrawsItselfWhenItStartsAfterTheRegistrations) {
  auto& lm = AddLevelManager();
  Frames(1);
  Register(lm, 3, 1);
  auto& object = world->CreateObject("Counter");
  auto& text = object.AddComponent<engine::Text>();
  auto& counter = object.AddComponent<EnemyCountCanvas>();
  counter.display = &text;
  Frames(1);
  EXPECT_EQ(text.text, "1/3");
}

class BulletCounterTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    lm = &AddLevelManager();
    auto& object = world->CreateObject("BulletCountCanvas");
    for (int i = 0; i < 3; ++i) icons.push_back(&world->CreateObject("Icon" + std::to_string(i), &object));
    counter = &object.AddComponent<BulletCountCanvas>();
    for (engine::GameObject* icon : icons) counter->bulletIcon.emplace_back(icon);
    Frames(1);
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (engine::GameObject* icon : icons) out.push_back(icon->activeSelf());
    return out;
  }
  LevelManager* lm = nullptr;
  BulletCountCanvas* counter = nullptr;
  std::vector<engine::GameObject*> icons;
};

TEST_F(BulletCounterTest, TheFirstShotAndEachReshotHideTheIconsInListOrder) {
  EXPECT_EQ(BulletCountCanvas::instance.Get(), counter);
  EXPECT_EQ(counter->bulletCount, 3);
  EXPECT_EQ(counter->bulletIndex, 0);

  lm->OnBulletShot();  // the first shot comes through the level event
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(counter->bulletCount, 2);

  counter->TakeBullet();  // the boss battle's reshots
  counter->TakeBullet();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(counter->bulletCount, 0);
  EXPECT_EQ(counter->bulletIndex, 3);
}

TEST_F(BulletCounterTest, ATakeWithNoIconLeftHidesNothing) {
  for (int i = 0; i < 3; ++i) counter->TakeBullet();
  counter->TakeBullet();
  EXPECT_EQ(counter->bulletIndex, 4);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

// A frame of 0.02 s is a rate of 50 frames per second, exactly, in floats.
constexpr double kFpsFrame = 0.02;

TEST_F(HudTest, FrameRateIsSampledOncePerRealSecondFromTheFirstFrame) {
  for (float timeScale : {1.0f, 0.12f}) {
    SCOPED_TRACE(timeScale);
    trace.world = nullptr;  // the trace must not read the world being replaced
    world = std::make_unique<engine::World>();
    trace.world = world.get();
    world->SetTimeScale(timeScale);
    auto& fps = world->CreateObject("FPSCanvas").AddComponent<FPSCanvas>();
    EXPECT_EQ(FPSCanvas::instance.Get(), &fps);

    world->Step(kFpsFrame);
    EXPECT_EQ(fps.totalCounted, 1);  // the timer starts at 0
    EXPECT_EQ(fps.totalFPS, 50);

    // 2.5 s of real time in all: samples at the first frame, after 1 s and after 2 s.
    for (int i = 1; i < 125; ++i) world->Step(kFpsFrame);
    EXPECT_EQ(fps.totalCounted, 3);
    EXPECT_EQ(fps.totalFPS, 150);
  }
}

TEST_F(HudTest, TheLevelEventsReportTheSampledAverage) {
  auto& lm = AddLevelManager();
  lm.fpsCanvas = MakeTemplate("screens/FPSCanvas", {{"components", {{{"type", "FPSCanvas"}}}}});
  world->Step(kFpsFrame);
  world->Step(kFpsFrame);  // the sampler's first frame: one sample of 50
  lm.LoseGame();
  const auto* failed = trace.First("analytics", "Level Failed");
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->fields.at("params").at("Average_FPS"), 50);
}

}  // namespace
