#include "game/progress/local_ticks.h"

#include <stdlib.h>
#include <time.h>

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

// Days before each date counted by hand: 365 per year plus the leap days (every fourth year, not
// centuries, but every fourth century) of the whole years before it, plus the days of its year.
//   2000-01-01: 1999 × 365 + 499 − 19 + 4 = 730119 days
//   2026-01-01: 2025 × 365 + 506 − 20 + 5 = 739616 days
//   2026-03-15: 739616 + 31 + 28 + 14      = 739689 days
//   2024-03-01: 739616 − 366 − 365 + 31 + 29 = 738945 days
struct TickCase {
  LocalDateTime local;
  std::int64_t ticks;
};

const TickCase kTickCases[] = {
    {{1, 1, 1, 0, 0, 0, 0}, 0},
    {{1, 1, 1, 0, 0, 1, 0}, 10'000'000},
    {{1, 1, 2, 0, 0, 0, 0}, 864'000'000'000},
    {{2000, 1, 1, 0, 0, 0, 0}, 730119 * 864'000'000'000},
    {{2026, 1, 1, 0, 0, 0, 0}, 639'028'224'000'000'000},
    {{2026, 3, 15, 13, 45, 30, 5'000'000}, 739689 * 864'000'000'000 + 495'305'000'000},
    {{2024, 2, 29, 23, 59, 59, 9'999'999}, 738945 * 864'000'000'000 - 1},
};

TEST(LocalTicksTest, DatesAndTicksConvertBothWays) {
  for (const TickCase& c : kTickCases) {
    SCOPED_TRACE(c.ticks);
    EXPECT_EQ(TicksFromDateTime(c.local), c.ticks);
    EXPECT_EQ(DateTimeFromTicks(c.ticks), c.local);
  }
}

TEST(LocalTicksTest, TimeStampTextParsesOnlyWholeDecimalNumbers) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> ticks;
  };
  const Case cases[] = {
      {"639028224000000000", 639028224000000000},
      {"0", 0},
      {"-5", -5},
      {"+5", 5},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"12a", std::nullopt},
      {"yesterday", std::nullopt},
      {" 12", std::nullopt},
      {"12 ", std::nullopt},
      {"1.5", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveManager::ParseTimeStamp(c.text), c.ticks) << '"' << c.text << '"';
  }
  EXPECT_EQ(FormatTicks(639028224000000000), "639028224000000000");
  EXPECT_EQ(ParseTicks(FormatTicks(-42)), -42);
}

class NowTicksTest : public ::testing::Test {
 protected:
  void TearDown() override { SaveManager::SetClock({}); }

  // The instant the device's wall clock shows `local` (resolved in the process's time zone).
  static std::chrono::system_clock::time_point LocalInstant(int year, int month, int day, int hour,
                                                            int minute) {
    tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(mktime(&local));
  }
};

TEST_F(NowTicksTest, TheClockIsReadAsLocalDateAndTime) {
  SaveManager::SetClock([] { return LocalInstant(2026, 1, 1, 0, 0); });
  EXPECT_EQ(SaveManager::NowTicks(), 639'028'224'000'000'000);
  EXPECT_EQ(SaveManager::NowTimeStamp(), "639028224000000000");

  // Below the second, ticks of 100 ns.
  SaveManager::SetClock(
      [] { return LocalInstant(2026, 3, 15, 13, 45) + std::chrono::nanoseconds(30'123'456'789); });
  EXPECT_EQ(SaveManager::NowTicks(),
            739689 * 864'000'000'000 + (13 * 3600 + 45 * 60 + 30) * 10'000'000LL + 1'234'567);
}

TEST_F(NowTicksTest, TheTimeZoneDecidesTheWallClock) {
  // 2026-01-01 00:00 universal time; zones given as POSIX rules, so no zone database is needed.
  const auto instant = std::chrono::system_clock::from_time_t(1'767'225'600);
  SaveManager::SetClock([instant] { return instant; });
  const std::string saved = getenv("TZ") != nullptr ? getenv("TZ") : "";
  const bool hadZone = getenv("TZ") != nullptr;

  setenv("TZ", "UTC0", 1);
  tzset();
  const std::int64_t utc = SaveManager::NowTicks();
  setenv("TZ", "EAST-3", 1);  // three hours ahead of universal time
  tzset();
  const std::int64_t east = SaveManager::NowTicks();

  if (hadZone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(utc, 639'028'224'000'000'000);
  EXPECT_EQ(east - utc, 3 * 3600 * kTicksPerSecond);
}

// The game reads the clock every second of play; a zone changed meanwhile, through TZ or by going
// back to the system's zone, shows in the next reading without anyone else calling tzset.
TEST_F(NowTicksTest, AZoneChangedWhileTheGameRunsShowsInTheNextReading) {
  const auto instant = std::chrono::system_clock::from_time_t(1'767'225'600);  // 2026-01-01 00:00 UTC
  SaveManager::SetClock([instant] { return instant; });
  const std::string saved = getenv("TZ") != nullptr ? getenv("TZ") : "";
  const bool hadZone = getenv("TZ") != nullptr;
  unsetenv("TZ");
  tzset();
  const std::int64_t system = SaveManager::NowTicks();
  constexpr std::int64_t utc = 639'028'224'000'000'000;
  constexpr std::int64_t east = utc + 3 * 3600 * kTicksPerSecond;

  struct Step {
    const char* zone;  // null: TZ unset, the system's zone
    std::int64_t expected;
  };
  const Step steps[] = {{"UTC0", utc}, {"EAST-3", east},  {nullptr, system}, {"EAST-3", east},
                        {"UTC0", utc}, {nullptr, system}, {nullptr, system}};
  std::vector<std::int64_t> read;
  for (const Step& step : steps) {
    if (step.zone != nullptr) {
      setenv("TZ", step.zone, 1);
    } else {
      unsetenv("TZ");
    }
    read.push_back(SaveManager::NowTicks());
  }

  if (hadZone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(read[i], steps[i].expected)
        << "step " << i << ", zone " << (steps[i].zone ? steps[i].zone : "(system)");
  }
}

TEST_F(NowTicksTest, ALocalDateAndTimeIsTheInstantTheClockShowsItAt) {
  const LocalDateTime local{2026, 12, 25, 23, 59, 30, 1'234'567};
  const auto instant = InstantOfLocal(local);
  ASSERT_TRUE(instant.has_value());
  SaveManager::SetClock([instant] { return *instant; });
  EXPECT_EQ(SaveManager::NowTicks(), TicksFromDateTime(local));
  EXPECT_FALSE(InstantOfLocal({2026, 2, 31, 0, 0, 0, 0}).has_value()) << "no 31 February";
}

}  // namespace
}  // namespace Torvex
