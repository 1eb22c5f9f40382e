// The mission screen: after a won level that completes a mission it opens before the win screen and
// closing it lets the win screen come; from the tab it opens at any time; it clears the badge and
// counts down to the next refresh.
#include <gtest/gtest.h>

#include "engine/ui/ui_types.h"
#include "game/missions/mission_canvas.h"
#include "game/screens/tabs_canvas.h"
#include "tests/game/missions/missions_test_support.h"

namespace {

using level_test::MakeTemplate;
using missions_test::Type;
using Torvex::SaveManager;

// The screen with its countdown text and one row per slot (the rows' own views left out).
std::shared_ptr<const engine::Template> MissionScreenTemplate() {
  nlohmann::json slots = nlohmann::json::array();
  nlohmann::json rows = nlohmann::json::array();
  for (int slot = 0; slot < 3; ++slot) {
    const std::string name = "Slot" + std::to_string(slot + 1);
    rows.push_back({{"name", name}, {"components", {{{"type", "MissionSlot"}, {"slotNum", slot}}}}});
    slots.push_back({{"ref", name}});
  }
  rows.push_back({{"name", "Timer"}, {"components", {{{"type", "Text"}}}}});
  return MakeTemplate(
      "screens/MissionCanvas",
      {{"components",
        {{{"type", "MissionCanvas"}, {"timerDisplay", {{"ref", "Timer"}}}, {"missionSlots", slots}}}},
       {"children", rows}});
}

class MissionScreen : public missions_test::MissionsTest {
 protected:
  void SetUp() override {
    MissionsTest::SetUp();
    engine::RegisterUiTypes();
    lm = &AddLevelManager();
    lm->missionCanvas = MissionScreenTemplate();
    AddManager({{Type::LevelComplete, 3}, {Type::KillEnemy, 10}, {Type::UseGG, 1}});
    Frames(1);
  }
  // Wins the level now and returns whether the win screen came within `seconds`.
  bool WinScreenWithin(double seconds) {
    return StepUntil([this] { return trace.Count("spawn", "screens/WinCanvas") > 0; }, seconds);
  }

  Torvex::LevelManager* lm = nullptr;
};

TEST_F(MissionScreen, AWinThatCompletesAMissionOpensTheScreenAndClosingItOpensTheWinScreen) {
  SaveManager::SetMissionProgresses({2, 0, 0});
  lm->JustWinGame();
  ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(lm->missionCanvasRef); }, 5))
      << "the third win completes the mission";
  EXPECT_EQ(SaveManager::MissionProgresses()[0], 3);
  EXPECT_FALSE(WinScreenWithin(3)) << "the win screen waits for the mission screen";

  Torvex::MissionCanvas* screen = Torvex::MissionCanvas::instance.Get();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->missionSlots.size(), 3u);
  EXPECT_EQ(screen->missionSlots[0]->missionRef, Torvex::MissionManager::instance->missionList->missions[0]);
  screen->CloseCanvas();
  EXPECT_TRUE(WinScreenWithin(1));
  EXPECT_LT(trace.IndexOf("spawn", "screens/MissionCanvas"), trace.IndexOf("spawn", "screens/WinCanvas"));
}

TEST_F(MissionScreen, AWinThatCompletesNothingGoesStraightToTheWinScreen) {
  lm->JustWinGame();
  EXPECT_TRUE(WinScreenWithin(5));
  EXPECT_EQ(trace.Count("spawn", "screens/MissionCanvas"), 0);
}

TEST_F(MissionScreen, FromTheTabItClearsTheBadgeAndCountsDownToMidnight) {
  SaveManager::SetMissionNotification(1);
  auto& tabs = world->CreateObject("TabsCanvas").AddComponent<Torvex::TabsCanvas>();
  tabs.missionsCanvas = MissionScreenTemplate();
  tabs.OpenMissionsCanvas();
  EXPECT_EQ(SaveManager::MissionNotification(), 0);
  Torvex::MissionCanvas* screen = Torvex::MissionCanvas::instance.Get();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->timerDisplay);
  EXPECT_EQ(screen->timerDisplay->text, "14:00:00") << "filled as it opens: the clock reads 10:00";
  MoveClock(std::chrono::seconds(4 * 3600 + 1));
  RealSeconds(Torvex::MissionCanvas::kTimerSeconds + 0.02);
  EXPECT_EQ(screen->timerDisplay->text, "09:59:59");
}

}  // namespace
