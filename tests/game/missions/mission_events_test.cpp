// Gameplay events advance every open mission of their type, past the target, and a mission reaching
// its target is logged and raises the missions tab's badge.
#include <gtest/gtest.h>

#include "tests/game/missions/missions_test_support.h"

namespace {

using missions_test::Mission;
using missions_test::Type;
using Torvex::SaveManager;

// Sends gameplay events to a manager and reads back what they changed: stored progress, analytics
// records and the badge flag. Most events go straight to TryLogMissionEvent; one test goes through
// the level manager to see that a win arrives as a single event. The first three missions of each
// list fill the slots, so a test picks what is open by the order of its list.
class MissionEvents : public missions_test::MissionsTest {
 protected:
  int Logged(const char* name) const { return trace.Count("analytics", name); }
};

TEST_F(MissionEvents, TwoOpenMissionsOfOneTypeBothAdvanceAndOthersDoNot) {
  auto& manager =
      AddManager({{Type::KillEnemy, 5}, {Type::KillEnemy, 2}, {Type::Headshot, 1}, {Type::UseGG, 1}});
  manager.TryLogMissionEvent(Type::KillEnemy);
  EXPECT_EQ(SaveManager::MissionProgresses(), (std::vector<int>{1, 1, 0}));
  manager.TryLogMissionEvent(Type::UseGG);  // open in no slot: nothing moves, nothing is stored
  // The one write is from the kill above. The count is taken before the headshot, whose own save
  // could add to it.
  EXPECT_EQ(trace.Count("pref", "MissionProgress1"), 1);
  manager.TryLogMissionEvent(Type::Headshot);
  EXPECT_EQ(SaveManager::MissionProgresses(), (std::vector<int>{1, 1, 1}));
}

TEST_F(MissionEvents, ProgressGoesPastTheTargetAndEveryEventFromTheTargetOnIsLoggedComplete) {
  auto& manager = AddManager({{Type::KillEnemy, 5}, {Type::LevelComplete, 3}, {Type::UseGG, 1}});
  for (int kill = 1; kill <= 4; ++kill) manager.TryLogMissionEvent(Type::KillEnemy);
  EXPECT_EQ(Logged("mission_complete"), 0);
  EXPECT_FALSE(manager.hasCompleteMission());
  EXPECT_EQ(SaveManager::MissionNotification(), 0);

  manager.TryLogMissionEvent(Type::KillEnemy);
  EXPECT_EQ(Logged("mission_complete"), 1);
  EXPECT_TRUE(manager.IsComplete(0));
  EXPECT_TRUE(manager.hasCompleteMission());
  EXPECT_EQ(SaveManager::MissionNotification(), 1) << "a mission that reaches its target raises the badge";

  // Lowering the flag by hand lets the next kill show whether the badge is raised again: progress
  // goes from 5 to 6, past the target and not onto it.
  SaveManager::SetMissionNotification(0);  // the player opened the tab
  manager.TryLogMissionEvent(Type::KillEnemy);
  EXPECT_EQ(SaveManager::MissionProgresses()[0], 6) << "not capped at the target";
  EXPECT_EQ(Logged("mission_complete"), 2);
  EXPECT_EQ(SaveManager::MissionNotification(), 0) << "the badge is raised once, when the target is reached";

  // This is the record of the fifth kill. No level is won in this test, so HighestLevel still
  // reads as it did when the event was logged.
  const level_test::TraceRecord* complete = trace.First("analytics", "mission_complete");
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(complete->fields.at("params").at("mission_type"), "KillEnemy");
  EXPECT_EQ(complete->fields.at("params").at("fb_level"), SaveManager::HighestLevel() - 1);
  EXPECT_EQ(complete->fields.at("value"), static_cast<float>(SaveManager::HighestLevel()));
}

TEST_F(MissionEvents, AWonLevelCountsOnceHoweverManyWinPathsRun) {
  AddManager(missions_test::Wins(3));
  auto& lm = AddLevelManager();
  lm.IncreaseLevel();
  // Progress is not capped at the target of 1, so a win counted twice would show as 2 in every
  // slot.
  lm.IncreaseLevel();
  EXPECT_EQ(SaveManager::MissionProgresses(), (std::vector<int>{1, 1, 1}));
}

TEST_F(MissionEvents, WithoutAListNothingIsCountedOrComplete) {
  auto& manager = AddManager({});
  // The list is removed after the manager is built, so each call below meets a null list and has
  // to return without touching a mission.
  manager.missionList = nullptr;
  manager.TryLogMissionEvent(Type::KillEnemy);
  EXPECT_FALSE(manager.hasCompleteMission());
  EXPECT_EQ(trace.Count("pref", "MissionProgress1"), 0);
  manager.ReplaceMission(0);
  EXPECT_FALSE(manager.ClaimReward(0));
}

}  // namespace
