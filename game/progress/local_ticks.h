#pragma once
// Local date and time as a tick count: 100-nanosecond intervals since midnight at the start of
// 1 January of year 1, in the proleptic Gregorian calendar, with no time zone attached (the clock
// on the device's wall, as the player sees it).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Torvex {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

struct LocalDateTime {
  int year = 1;
  int month = 1;  // 1–12
  int day = 1;    // 1–31
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::int64_t subsecondTicks = 0;  // 0 to kTicksPerSecond − 1

  bool operator==(const LocalDateTime&) const = default;
};

std::int64_t TicksFromDateTime(const LocalDateTime& local);
// The inverse, for ticks from 0 (0001-01-01 00:00) on.
LocalDateTime DateTimeFromTicks(std::int64_t ticks);

// The instant at which the device's wall clock shows `local`, in the process's time zone (the zone's
// own daylight-saving rule for that date); absent for a date that does not exist (31 February) or
// that the system cannot place.
std::optional<std::chrono::system_clock::time_point> InstantOfLocal(const LocalDateTime& local);

// The stored text form: decimal, with a minus sign when negative.
std::string FormatTicks(std::int64_t ticks);
// An optional sign and decimal digits, nothing else, within the signed 64-bit range; anything else
// (including the empty text) is absent.
std::optional<std::int64_t> ParseTicks(std::string_view text);

}  // namespace Torvex
