/*
 * Works on local tick counts alone: both times are reduced to day numbers, and the decision
 * compares only those. The countdown asks the same decision first, so it reads 0 when a refresh is
 * due.
 */
#include "game/missions/daily_refresh.h"

#include <cstdio>

#include "game/progress/local_ticks.h"

namespace Torvex {
namespace {

// Floor division, so that times before year 1 still fall on a day.
std::int64_t DayOf(std::int64_t ticks) {
  std::int64_t day = ticks / kTicksPerDay;
  // Division rounds toward zero, so -1 tick gives quotient 0 with a negative remainder, and this
  // step puts it on day -1.
  if (ticks % kTicksPerDay < 0) --day;
  return day;
}

constexpr std::int64_t kDaysAheadToStartAgain = 2;

}  // namespace

MissionRefreshAction DecideMissionRefresh(std::optional<std::int64_t> lastRefreshTicks,
                                          std::int64_t nowTicks) {
  if (!lastRefreshTicks) return MissionRefreshAction::StartDay;
  const std::int64_t today = DayOf(nowTicks);
  const std::int64_t refreshedDay = DayOf(*lastRefreshTicks);
  if (today > refreshedDay) return MissionRefreshAction::Refresh;
  // The stored day is not before today here: on day 10, a stored day 11 gives None and a stored
  // day 12 gives StartDay.
  if (refreshedDay - today >= kDaysAheadToStartAgain) return MissionRefreshAction::StartDay;
  return MissionRefreshAction::None;
}

std::int64_t TicksUntilMissionRefresh(std::optional<std::int64_t> lastRefreshTicks, std::int64_t nowTicks) {
  const std::int64_t today = DayOf(nowTicks);
  std::int64_t refreshedDay = lastRefreshTicks ? DayOf(*lastRefreshTicks) : today;
  // A refresh that is due, or a day about to start again, counts down from today.
  if (DecideMissionRefresh(lastRefreshTicks, nowTicks) == MissionRefreshAction::Refresh) return 0;
  if (refreshedDay - today >= kDaysAheadToStartAgain) refreshedDay = today;
  // With the stored day one ahead, its end is the target, so up to 48 hours can be left.
  const std::int64_t left = (refreshedDay + 1) * kTicksPerDay - nowTicks;
  return left > 0 ? left : 0;
}

std::string FormatCountdown(std::int64_t ticks) {
  if (ticks < 0) ticks = 0;
  const std::int64_t seconds = (ticks + kTicksPerSecond - 1) / kTicksPerSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace Torvex
