/*
 * Gives the save manager a clock that follows the world's unscaled time from a chosen starting
 * moment. Set and Move both re-anchor that moment and install the clock on first use; until then
 * Now reads the system clock.
 */
#include "app/sim/scenario_clock.h"

#include <cstdio>

#include "engine/core/world.h"
#include "game/progress/local_ticks.h"
#include "game/progress/save_manager.h"

namespace app::sim {

std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view text) {
  Torvex::LocalDateTime local;
  char end = 0;
  const std::string copy(text);
  // The %c turns trailing text into a seventh field, so "2026-1-5T8:00:00xyz" fails although it
  // has 19 characters.
  if (copy.size() != 19 || std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &local.year, &local.month,
                                       &local.day, &local.hour, &local.minute, &local.second, &end) != 6) {
    return std::nullopt;
  }
  if (local.year < 1970 || local.month < 1 || local.month > 12 || local.day < 1 || local.day > 31 ||
      local.hour < 0 || local.hour > 23 || local.minute < 0 || local.minute > 59 || local.second < 0 ||
      local.second > 59) {
    return std::nullopt;
  }
  return Torvex::InstantOfLocal(local);
}

ScenarioClock::~ScenarioClock() {
  // The installed function holds `this`, so it must be removed before the object goes.
  if (installed_) Torvex::SaveManager::SetClock({});
}

std::chrono::system_clock::time_point ScenarioClock::Now() const {
  if (!installed_) return std::chrono::system_clock::now();
  // Set to 23:59:30, the clock reads 00:00:15 after 45 s of frames.
  const auto elapsed = std::chrono::duration<double>(world_.time().unscaledTime - baseWorldTime_);
  return base_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

void ScenarioClock::Install() {
  if (installed_) return;
  installed_ = true;
  Torvex::SaveManager::SetClock([this] { return Now(); });
}

void ScenarioClock::Set(std::chrono::system_clock::time_point local) {
  base_ = local;
  baseWorldTime_ = world_.time().unscaledTime;
  Install();
}

void ScenarioClock::Move(double seconds) {
  // Read before Set replaces the anchor, so time already run is kept.
  const auto now = Now();
  Set(now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(seconds)));
}

}  // namespace app::sim
