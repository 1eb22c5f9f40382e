// How the three slots walk the mission list: slot k takes k, k + 3, k + 6 … and starts again at k.
#include "game/missions/mission_slots.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/missions/missions_test_support.h"

namespace {

using Torvex::mission_slots::NextPosition;
using Torvex::mission_slots::ValidPosition;

struct Walk {
  int listSize;
  int slot;
  std::vector<int> positions;  // from the slot's first mission, claim after claim
};

TEST(MissionSlots, EachSlotTakesEveryThirdMissionAndWraps) {
  const Walk walks[] = {
      {9, 1, {1, 4, 7, 1, 4}}, {9, 0, {0, 3, 6, 0}},
      {4, 0, {0, 3, 0, 3}},    {4, 1, {1, 1, 1}},  // nothing after it: the slot stays on its one mission
      {4, 2, {2, 2}},          {18, 2, {2, 5, 8, 11, 14, 17, 2}},
      {1, 0, {0, 0}},
  };
  for (const Walk& w : walks) {
    SCOPED_TRACE("list of " + std::to_string(w.listSize) + ", slot " + std::to_string(w.slot));
    for (std::size_t i = 0; i + 1 < w.positions.size(); ++i)
      EXPECT_EQ(NextPosition(w.positions[i], w.slot, w.listSize), w.positions[i + 1]);
  }
}

TEST(MissionSlots, AStoredPositionOutsideTheListReadsAsTheSlotsFirstMission) {
  EXPECT_EQ(ValidPosition(7, 1, 9), 7);
  EXPECT_EQ(ValidPosition(9, 1, 9), 1);   // a shorter list shipped since
  EXPECT_EQ(ValidPosition(-4, 2, 9), 2);  // a damaged store
  EXPECT_EQ(NextPosition(40, 0, 9), 3);
}

class MissionManagerSlots : public missions_test::MissionsTest {};

TEST_F(MissionManagerSlots, ReplaceMissionMovesOnlyThatSlotAndStartsItAtZero) {
  using missions_test::Type;
  auto& manager = AddManager(missions_test::Wins(9));
  Torvex::SaveManager::SetMissionProgresses({2, 5, 1});
  manager.ReplaceMission(1);
  manager.ReplaceMission(1);
  EXPECT_EQ(Positions(), (std::vector<int>{0, 7, 2}));
  EXPECT_EQ(manager.CurrentMission(1), manager.missionList->missions[7]);
  manager.ReplaceMission(1);
  EXPECT_EQ(Positions(), (std::vector<int>{0, 1, 2}));
  const auto open = manager.GetCurrentMissions();
  ASSERT_EQ(open.size(), 3u);
  EXPECT_EQ(open[0], manager.missionList->missions[0]);
  EXPECT_EQ(open[2], manager.missionList->missions[2]);
}

TEST_F(MissionManagerSlots, AListShorterThanThreeLeavesTheLastSlotsEmpty) {
  auto& manager = AddManager(missions_test::Wins(2));
  const auto open = manager.GetCurrentMissions();
  EXPECT_TRUE(open[0] && open[1]);
  EXPECT_EQ(open[2], nullptr);
  manager.TryLogMissionEvent(missions_test::Type::LevelComplete);  // the empty slot counts nothing
  EXPECT_EQ(Torvex::SaveManager::MissionProgresses(), (std::vector<int>{1, 1, 0}));
}

}  // namespace
