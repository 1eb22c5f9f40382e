// The clock behind the time-stamp keys: the wall clock read as the device's local date and time.
#include <time.h>

#include <utility>

#include "game/progress/local_ticks.h"
#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

SaveManager::Clock& InstalledClock() {
  static SaveManager::Clock clock;
  return clock;
}

std::chrono::system_clock::time_point ReadClock() {
  const SaveManager::Clock& clock = InstalledClock();
  return clock ? clock() : std::chrono::system_clock::now();
}

}  // namespace

std::int64_t SaveManager::NowTicks() {
  using namespace std::chrono;
  const system_clock::time_point now = ReadClock();
  const time_point<system_clock, seconds> whole = floor<seconds>(now);
  const auto subsecond = duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(now - whole);

  const time_t since_epoch = system_clock::to_time_t(whole);
  tm local{};
  tzset();  // follow a time-zone change made while the game runs
  // Without time-zone data the wall clock is taken as universal time rather than failing.
  if (localtime_r(&since_epoch, &local) == nullptr) gmtime_r(&since_epoch, &local);
  return TicksFromDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec, subsecond.count()});
}

std::string SaveManager::NowTimeStamp() { return FormatTicks(NowTicks()); }

std::optional<std::int64_t> SaveManager::ParseTimeStamp(std::string_view text) { return ParseTicks(text); }

void SaveManager::SetClock(Clock clock) { InstalledClock() = std::move(clock); }

}  // namespace Torvex
