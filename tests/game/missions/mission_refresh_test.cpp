// The daily refresh as the player meets it: the manager looks at the device clock when the level
// starts and once a second, and at the first new local day moves the unfinished missions on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/game/missions/missions_test_support.h"

namespace {

using missions_test::LocalInstant;
using missions_test::Type;
using std::chrono::hours;
using std::chrono::minutes;
using Torvex::SaveManager;

class MissionRefresh : public missions_test::MissionsTest {
 protected:
  // Nine missions; slot 2's (one golden gun use) complete, the others under way.
  Torvex::MissionManager& Manager() {
    auto& manager = AddManager({{Type::LevelComplete, 3},
                                {Type::KillEnemy, 10},
                                {Type::UseGG, 1},
                                {Type::Headshot, 3},
                                {Type::KillEnemy, 20},
                                {Type::UseGG, 2},
                                {Type::KillBoss, 1},
                                {Type::KillEnemy, 30},
                                {Type::UseGG, 3}});
    SaveManager::SetMissionProgresses({2, 4, 1});
    return manager;
  }
  // Runs the frames of `seconds` of real time: the manager's once-a-second look at the clock.
  void Run(double seconds = 1.1) { RealSeconds(seconds); }
};

TEST_F(MissionRefresh, AFreshStoreStartsTheFirstDayAndMovesNothing) {
  auto& manager = Manager();
  Run();
  EXPECT_EQ(SaveManager::DayCount(), 0);
  EXPECT_TRUE(SaveManager::ParseTimeStamp(SaveManager::LastMissionRefreshTime()).has_value());
  EXPECT_EQ(Positions(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(SaveManager::MissionProgresses(), (std::vector<int>{2, 4, 1}));
  EXPECT_EQ(manager.TicksUntilRefresh(), 14 * 3600 * Torvex::kTicksPerSecond);
}

struct Move {
  const char* what;
  std::chrono::seconds by;  // after the first day has started at 10:00
  int dayCount;
  std::vector<int> positions;
};

TEST_F(MissionRefresh, TheDayTurnsOnceWhateverTheClockDoes) {
  const Move moves[] = {
      {"same day, later", hours(13), 0, {0, 1, 2}},
      {"next day: the unfinished move on, the complete one waits for its claim", hours(15), 1, {3, 4, 2}},
      {"backwards by a day", -hours(24), 0, {0, 1, 2}},
      {"forwards by 3 days: one refresh, not three", hours(72), 1, {3, 4, 2}},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    SaveManager::ResetAllMissions();
    SaveManager::SetDayCount(-1);
    SaveManager::SetLastMissionRefreshTime("");
    SetNow(LocalInstant(2026, 12, 25, 10, 0));
    auto& manager = Manager();
    Run();
    MoveClock(m.by);
    Run();
    Run(3);  // and nothing more while the clock runs on
    EXPECT_EQ(SaveManager::DayCount(), m.dayCount);
    EXPECT_EQ(Positions(), m.positions);
    EXPECT_GE(manager.TicksUntilRefresh(), 0);
    world->Destroy(manager.gameObject());
    Frames(1);
  }
}

TEST_F(MissionRefresh, AClockSetBackAcrossMidnightDoesNotRefreshTheSameDayTwice) {
  SetNow(LocalInstant(2026, 12, 26, 0, 0, 30));
  SaveManager::SetLastMissionRefreshTime(std::to_string(SaveManager::NowTicks()));
  SaveManager::SetDayCount(4);
  auto& manager = Manager();
  SetNow(LocalInstant(2026, 12, 25, 23, 59, 50));
  Run();
  EXPECT_EQ(manager.TicksUntilRefresh(), (24 * 3600 + 10) * Torvex::kTicksPerSecond)
      << "counts down to the end of the refreshed day, never below 0";
  MoveClock(std::chrono::seconds(20));  // midnight passes again: 00:00:10 on the refreshed day
  Run();
  EXPECT_EQ(SaveManager::DayCount(), 4);
  EXPECT_EQ(Positions(), (std::vector<int>{0, 1, 2}));
  MoveClock(hours(24));
  Run();
  EXPECT_EQ(SaveManager::DayCount(), 5);
  EXPECT_EQ(Positions(), (std::vector<int>{3, 4, 2}));
}

TEST_F(MissionRefresh, AnEmptyOrDamagedStoredTimeStartsTheDayAgainAndLosesNothing) {
  for (const char* stored : {"", "yesterday", "12.5", "99999999999999999999999"}) {
    SCOPED_TRACE(std::string("stored \"") + stored + "\"");
    SaveManager::SetLastMissionRefreshTime(stored);
    SaveManager::SetDayCount(3);
    auto& manager = Manager();
    Run();
    EXPECT_EQ(Positions(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(SaveManager::MissionProgresses(), (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(SaveManager::ParseTimeStamp(SaveManager::LastMissionRefreshTime()), SaveManager::NowTicks());
    EXPECT_EQ(SaveManager::DayCount(), 4);
    world->Destroy(manager.gameObject());
    Frames(1);
  }
}

// Flying east past midnight starts a new local day; the refresh follows the device's own zone.
TEST_F(MissionRefresh, ATimeZoneChangeEastwardPastMidnightRefreshes) {
  const std::string saved = getenv("TZ") != nullptr ? getenv("TZ") : "";
  const bool hadZone = getenv("TZ") != nullptr;
  setenv("TZ", "UTC0", 1);
  tzset();
  SetNow(std::chrono::system_clock::from_time_t(1'798'239'600));  // 2026-12-25 23:00 universal time
  Manager();
  Run();
  const int before = SaveManager::DayCount();
  setenv("TZ", "EAST-3", 1);  // 02:00 on the 26th there
  tzset();
  Run();
  const std::vector<int> positions = Positions();
  if (hadZone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(before, 0);
  EXPECT_EQ(SaveManager::DayCount(), 1);
  EXPECT_EQ(positions, (std::vector<int>{3, 4, 2}));
}

}  // namespace
