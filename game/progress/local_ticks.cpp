/*
 * Converts between calendar fields, tick counts, system clock instants and stored text. The tick
 * conversions are pure calendar arithmetic counted from kFirstDay; only InstantOfLocal consults
 * the time zone. FormatTicks and ParseTicks carry a tick count to text and back.
 */
#include "game/progress/local_ticks.h"

#include <time.h>

#include <charconv>
#include <chrono>

namespace Torvex {
namespace {

constexpr std::chrono::sys_days kFirstDay = std::chrono::year{1} / std::chrono::January / 1;

}  // namespace

std::int64_t TicksFromDateTime(const LocalDateTime& local) {
  // A day past the month's end counts on into the next month instead of failing. 2 January of year
  // 1 at 00:00:01 is 1 day and 1 second, 864,010,000,000 ticks.
  const std::chrono::sys_days date = std::chrono::year{local.year} /
                                     std::chrono::month{static_cast<unsigned>(local.month)} /
                                     std::chrono::day{static_cast<unsigned>(local.day)};
  const std::int64_t days = (date - kFirstDay).count();
  const std::int64_t seconds =
      (static_cast<std::int64_t>(local.hour) * 60 + local.minute) * 60 + local.second;
  return days * kTicksPerDay + seconds * kTicksPerSecond + local.subsecondTicks;
}

LocalDateTime DateTimeFromTicks(std::int64_t ticks) {
  // Division truncates toward zero, so a negative count would leave a negative time of day.
  const std::int64_t days = ticks / kTicksPerDay;
  std::int64_t rest = ticks % kTicksPerDay;
  const std::chrono::year_month_day date{kFirstDay + std::chrono::days{days}};
  LocalDateTime local;
  local.year = static_cast<int>(date.year());
  local.month = static_cast<int>(static_cast<unsigned>(date.month()));
  local.day = static_cast<int>(static_cast<unsigned>(date.day()));
  // The fraction is taken before rest drops to whole seconds. From there 3661 seconds peel off as
  // 1 second, 1 minute and 1 hour.
  local.subsecondTicks = rest % kTicksPerSecond;
  rest /= kTicksPerSecond;
  local.second = static_cast<int>(rest % 60);
  rest /= 60;
  local.minute = static_cast<int>(rest % 60);
  local.hour = static_cast<int>(rest / 60);
  return local;
}

std::optional<std::chrono::system_clock::time_point> InstantOfLocal(const LocalDateTime& local) {
  tm fields{};
  fields.tm_year = local.year - 1900;
  fields.tm_mon = local.month - 1;
  fields.tm_mday = local.day;
  fields.tm_hour = local.hour;
  fields.tm_min = local.minute;
  fields.tm_sec = local.second;
  // A negative value lets mktime decide whether daylight saving applies; 0 would claim standard
  // time and put summer times off by the saving.
  fields.tm_isdst = -1;
  const time_t since_epoch = mktime(&fields);
  // mktime moves an impossible date on (31 February becomes 3 March): that is no such date.
  if (since_epoch == static_cast<time_t>(-1) || fields.tm_mday != local.day ||
      fields.tm_mon != local.month - 1)
    return std::nullopt;
  // mktime knows whole seconds only, so the fraction is added afterwards, cut to the system
  // clock's own resolution.
  return std::chrono::system_clock::from_time_t(since_epoch) +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(
             std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>(local.subsecondTicks));
}

std::string FormatTicks(std::int64_t ticks) { return std::to_string(ticks); }

std::optional<std::int64_t> ParseTicks(std::string_view text) {
  // from_chars takes a minus sign but not a plus sign.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this, "+-5" would lose its plus and parse as −5.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Stopping early means trailing characters, as in "12a"; the error covers missing digits and
  // values beyond 64 bits.
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace Torvex
