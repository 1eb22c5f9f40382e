#include "app/sim/scenario_clock.h"

#include <time.h>

#include <cstdio>

#include "engine/core/world.h"
#include "game/progress/save_manager.h"

namespace app::sim {

std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char end = 0;
  const std::string copy(text);
  if (copy.size() != 19 || std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour,
                                       &minute, &second, &end) != 6) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 ||
      year < 1970)
    return std::nullopt;
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // the zone's own rule for that date
  const time_t since_epoch = mktime(&local);
  // mktime normalises impossible dates (31 February); those are not dates.
  if (since_epoch == static_cast<time_t>(-1) || local.tm_mday != day || local.tm_mon != month - 1)
    return std::nullopt;
  return std::chrono::system_clock::from_time_t(since_epoch);
}

ScenarioClock::~ScenarioClock() {
  if (installed_) Torvex::SaveManager::SetClock({});
}

std::chrono::system_clock::time_point ScenarioClock::Now() const {
  if (!installed_) return std::chrono::system_clock::now();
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
  const auto now = Now();
  Set(now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(seconds)));
}

}  // namespace app::sim
