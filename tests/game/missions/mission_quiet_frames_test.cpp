// What the missions do in the middle of play — progress saved at every kill, the once-a-second look
// at the clock — runs without allocating, and still does its work: the progress reaches the store,
// the refresh comes at local midnight.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/data_dir.h"
#include "engine/core/trace.h"
#include "engine/services/platform.h"
#include "tests/game/missions/missions_test_support.h"
#include "tests/support/allocation_count.h"
#include "tests/support/scratch_dir.h"

namespace {

using missions_test::LocalInstant;
using missions_test::Type;
using Torvex::SaveManager;
using torvex_test::AllocationCount;

class MissionQuietFrames : public missions_test::MissionsTest {
 protected:
  // Play without a trace listening, as in a release build: the trace builds JSON for each record.
  struct NoTrace {
    NoTrace() : sink(engine::trace::Sink()) { engine::trace::SetSink(nullptr); }
    ~NoTrace() { engine::trace::SetSink(sink); }
    engine::TraceSink* sink;
  };

  static int Events() { return engine::services::Platform::Get().GetAnalytics().EventCount(); }
};

TEST_F(MissionQuietFrames, TheCounterSeesAnAllocation) {
  AllocationCount counted;
  auto held = std::make_unique<int>(1);
  EXPECT_GE(counted.count(), 1u);
}

// The analytics file of the data folder takes the events too, written without building JSON.
TEST_F(MissionQuietFrames, KillsSaveTheProgressAndLogTheCompleteMissionWithoutAllocating) {
  const torvex_test::ScratchDir dir("torvex-missions");
  const std::filesystem::path before = engine::DataDir();
  engine::SetDataDir(dir.path());
  auto& manager = AddManager({{Type::KillEnemy, 2}, {Type::KillEnemy, 10}, {Type::Headshot, 1}});
  Frames(2);
  SaveManager::SetMissionNotification(0);
  std::size_t allocations = 0;
  int events = 0;
  {
    const NoTrace quiet;
    // The first kill adds each progress key to the store; the second logs the first
    // "mission_complete", which opens the analytics file.
    manager.TryLogMissionEvent(Type::KillEnemy);
    manager.TryLogMissionEvent(Type::KillEnemy);
    const int eventsBefore = Events();
    AllocationCount counted;
    for (int kill = 0; kill < 3; ++kill) manager.TryLogMissionEvent(Type::KillEnemy);
    allocations = counted.count();
    events = Events() - eventsBefore;
  }
  engine::SetDataDir(before);
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(SaveManager::MissionProgresses(), (std::vector<int>{5, 5, 0})) << "each kill is stored";
  EXPECT_EQ(events, 3) << "\"mission_complete\" at every kill from the target on";
  EXPECT_EQ(SaveManager::MissionNotification(), 1);

  std::vector<std::string> lines;
  std::ifstream in(dir.path() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  const std::string expected =
      "{\"name\":\"mission_complete\",\"params\":{\"fb_level\":" +
      std::to_string(SaveManager::HighestLevel() - 1) +
      ",\"mission_type\":\"KillEnemy\"},\"value\":" + std::to_string(SaveManager::HighestLevel()) + ".0}";
  EXPECT_EQ(lines.back(), expected);
}

TEST_F(MissionQuietFrames, TheRefreshCheckAllocatesNothingAndStillRefreshesAtLocalMidnight) {
  SetNow(LocalInstant(2026, 12, 25, 23, 59, 58));
  auto& manager = AddManager({{Type::KillEnemy, 10},
                              {Type::Headshot, 3},
                              {Type::UseGG, 2},
                              {Type::KillBoss, 1},
                              {Type::KillEnemy, 20},
                              {Type::UseGG, 3}});
  Frames(2);  // the manager starts the first day
  ASSERT_EQ(SaveManager::DayCount(), 0);
  manager.RefreshIfDue();  // the stored time read once into the manager's room

  const NoTrace quiet;
  std::size_t allocations = 0;
  bool refreshed = false;
  {
    AllocationCount counted;
    for (int check = 0; check < 3; ++check) refreshed = manager.RefreshIfDue() || refreshed;
    allocations = counted.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_FALSE(refreshed);

  SetNow(LocalInstant(2026, 12, 26, 0, 0, 0));
  EXPECT_TRUE(manager.RefreshIfDue());
  EXPECT_EQ(SaveManager::DayCount(), 1);
  EXPECT_EQ(Positions(), (std::vector<int>{3, 4, 5}));
}

}  // namespace
