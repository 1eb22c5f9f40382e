// The daily refresh rule on local ticks: what the game does at a time, given the last refresh, and
// the countdown it shows.
#include "game/missions/daily_refresh.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/progress/local_ticks.h"

namespace {

using Torvex::kTicksPerDay;
using Torvex::kTicksPerSecond;
using Torvex::MissionRefreshAction;

// Runs the two decision functions over one table of (last refresh, now) pairs, then the countdown
// formatter over a table of tick counts. Nothing here reads a clock or a store: each time is a
// plain tick count built by At and Hours from a fixed day, so the results don't depend on the
// machine's date or zone.
constexpr std::int64_t kDay = 739'609;  // 2026-12-25, in days since 0001-01-01

constexpr std::int64_t At(std::int64_t day, int hour, int minute, int second = 0) {
  return day * kTicksPerDay + ((hour * 60 + minute) * 60 + second) * kTicksPerSecond;
}
constexpr std::int64_t Hours(int h) { return h * 3600 * kTicksPerSecond; }

struct Case {
  const char* what;
  std::optional<std::int64_t> last;
  std::int64_t now;
  MissionRefreshAction action;
  std::int64_t countdown;  // ticks shown
};

// While no refresh is due, the countdown runs to the end of the stored day, even when the clock
// has gone back before it: stored 00:01 on kDay and now 23:59 the day before leaves 1 minute plus
// 24 hours. One day ahead still waits like this; two days ahead gives StartDay, and the countdown
// then ends with the current day, 15 hours from 09:00.
TEST(DailyRefresh, TheLocalDayDecidesAndTheCountdownIsNeverNegative) {
  using A = MissionRefreshAction;
  const Case cases[] = {
      {"same day, later", At(kDay, 0, 5), At(kDay, 23, 0), A::None, Hours(1)},
      {"same moment", At(kDay, 10, 0), At(kDay, 10, 0), A::None, Hours(14)},
      {"next day just after midnight", At(kDay, 23, 59, 59), At(kDay + 1, 0, 0, 1), A::Refresh, 0},
      {"forwards by 3 days: one refresh", At(kDay, 12, 0), At(kDay + 3, 12, 0), A::Refresh, 0},
      {"backwards within the day", At(kDay, 20, 0), At(kDay, 8, 0), A::None, Hours(16)},
      {"backwards across midnight: no second refresh for the same day", At(kDay, 0, 1), At(kDay - 1, 23, 59),
       A::None, Hours(24) + 60 * kTicksPerSecond},
      {"time zone eastward past midnight", At(kDay, 23, 0), At(kDay, 23, 0) + Hours(3), A::Refresh, 0},
      {"time zone westward before midnight: waits for this day's end", At(kDay, 0, 30),
       At(kDay, 0, 30) - Hours(2), A::None, Hours(24) + Hours(1) + 30 * 60 * kTicksPerSecond},
      {"time zone westward, then midnight passes again: still not before the stored day's end",
       At(kDay, 0, 30), At(kDay, 0, 10), A::None, Hours(23) + 50 * 60 * kTicksPerSecond},
      {"nothing stored: the first day starts", std::nullopt, At(kDay, 18, 0), A::StartDay, Hours(6)},
      {"stored two days ahead (a wrong clock put right): the day starts again", At(kDay + 2, 9, 0),
       At(kDay, 9, 0), A::StartDay, Hours(15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Torvex::DecideMissionRefresh(c.last, c.now), c.action);
    EXPECT_EQ(Torvex::TicksUntilMissionRefresh(c.last, c.now), c.countdown);
  }
}

// Hours are not wrapped at 24, because a clock set back can leave more than a day to wait, such as
// the 25:30:00 of the table above. Negative ticks read as zero.
TEST(DailyRefresh, TheCountdownReadsHoursMinutesSecondsRoundedUp) {
  const struct {
    std::int64_t ticks;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},
      {1, "00:00:01"},  // a part of a second left still shows it
      {kTicksPerSecond, "00:00:01"},
      {Hours(23) + 59 * 60 * kTicksPerSecond + 59 * kTicksPerSecond, "23:59:59"},
      {Hours(24), "24:00:00"},
      {Hours(25) + 30 * 60 * kTicksPerSecond, "25:30:00"},
      {-5 * kTicksPerSecond, "00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Torvex::FormatCountdown(c.ticks), c.text) << c.ticks;
}

}  // namespace
