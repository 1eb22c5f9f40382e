#pragma once
// The daily refresh of the missions, on the device's local calendar: the first time the game sees a
// new local day after the last refresh, the slots whose missions are not complete move on.
//
// Only the day of the stored refresh time counts, never the time elapsed since it, so:
//   - the same local day, or a clock moved back by less than a day: nothing, and the countdown runs
//     to the midnight after the stored day (it may show more than 24 hours, never less than 0);
//   - a later local day, however many days later (a clock moved forward, a week away): one refresh;
//   - a time-zone change moves the local clock, and with it the day: eastward past midnight refreshes,
//     westward waits for the next local midnight after the stored day, so no day is skipped;
//   - no stored time (a fresh store) or one that cannot be read: the day starts now, nothing moves;
//   - a stored time two or more days ahead (a clock that was wrong and has been put right): the day
//     starts again now, nothing moves, so the player is not locked out until that far-off date.
#include <cstdint>
#include <optional>
#include <string>

namespace Torvex {

enum class MissionRefreshAction {
  None,      // still the refreshed day
  StartDay,  // store the time, move no mission
  Refresh,   // move the unfinished missions on, store the time
};

MissionRefreshAction DecideMissionRefresh(std::optional<std::int64_t> lastRefreshTicks,
                                          std::int64_t nowTicks);

// Local ticks until the next refresh is due, never negative (0 once it is due).
std::int64_t TicksUntilMissionRefresh(std::optional<std::int64_t> lastRefreshTicks, std::int64_t nowTicks);

// "HH:MM:SS" of the whole seconds left, rounded up; hours may pass 23.
std::string FormatCountdown(std::int64_t ticks);

}  // namespace Torvex
