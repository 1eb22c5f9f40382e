// The scene loads the result screens lead to: Next loads the level flow's next level; the lose
// screen's skip reward reloads the same level, which starts with the golden gun on.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "engine/scene/scene_manager.h"
#include "game/flow/flow_types.h"
#include "game/progress/save_manager.h"
#include "game/shops/golden_gun_canvas.h"
#include "tests/game/result_screens/result_screens_test_support.h"

namespace {

using Torvex::SaveManager;

// The golden gun offer, kept across loads, recording the golden gun starts.
class GoldenGunDouble final : public Torvex::GoldenGunCanvas {
 public:
  int starts = 0;
  void StartGoldenExperience(const std::string&, const engine::services::AdReward&) override { ++starts; }
};

class ResultSceneLoadTest : public level_test::SceneLoadTest {
 protected:
  void SetUp() override {
    SceneLoadTest::SetUp();
    engine::RegisterUiTypes();
    Torvex::RegisterResultScreensTypes();
  }
  void TearDown() override {
    Torvex::GoldenGunCanvas::instance = nullptr;
    SceneLoadTest::TearDown();
  }
  // A level scene with its manager and one screen of `screenType` named like it.
  void AddLevel(const std::string& name, const std::string& nextLevel, const std::string& screenType) {
    SceneLoadTest::AddLevel(name, nextLevel,
                            {{{"name", screenType}, {"components", {{{"type", screenType}}}}}});
  }
};

TEST_F(ResultSceneLoadTest, NextOnTheWinScreenLoadsTheNextLevel) {
  AddLevel("Level5", "Level6", "WinCanvas");
  AddLevel("Level6", "Level7", "WinCanvas");
  scenes->LoadScene("Level5");
  Frames(2);
  engine::InvokeOperation(*Torvex::WinCanvas::instance, "PlayNextLevel", nullptr);
  Frames(1);
  EXPECT_EQ(scenes->activeSceneName(), "Level6");
}

TEST_F(ResultSceneLoadTest, TheSkipRewardReplaysTheSameLevelWithTheGoldenGun) {
  SaveManager::SetHighestLevel(7);
  SaveManager::SetFirstDeath(1);
  engine::GameObject& offerObject = world->CreateObject("GoldenGunCanvas");
  world->KeepAcrossLoads(offerObject);
  auto& offer = offerObject.AddComponent<GoldenGunDouble>();
  Torvex::GoldenGunCanvas::instance = &offer;
  AddLevel("Level7", "Level8", "LoseCanvas");
  scenes->LoadScene("Level7");
  Frames(2);
  ASSERT_EQ(offer.starts, 0);
  trace.records.clear();

  auto* lose = world->Find<Torvex::LoseCanvas>();
  ASSERT_NE(lose, nullptr);
  engine::InvokeOperation(*lose, "SkipLevel", nullptr);  // no ad manager: granted at once
  const double asked = world->time().unscaledTime;
  ASSERT_TRUE(StepUntil([&] { return !Loads().empty(); }, 3));
  EXPECT_NEAR(trace.Of("scene").front().t - asked, 0.8, 1.5 * level_test::kFrame);
  EXPECT_EQ(Loads(), std::vector<std::string>{"Level7"});
  Frames(2);
  EXPECT_EQ(offer.starts, 1);
  EXPECT_EQ(SaveManager::SkipClicked(), 0);
  EXPECT_EQ(SaveManager::HighestLevel(), 7);
}

}  // namespace
