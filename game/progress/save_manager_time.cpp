// The clock behind the time-stamp keys: the wall clock read as the device's local date and time.
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <optional>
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

// Where the zone comes from: the TZ variable, or (TZ unset) the system's zone file.
struct ZoneSource {
  bool fromVariable = false;
  bool fileFound = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  bool SameFile(const ZoneSource& other) const {
    return fileFound == other.fileFound && device == other.device && inode == other.inode &&
           size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

constexpr const char* kSystemZoneFile = "/etc/localtime";

// Follows a time-zone change made while the game runs. tzset with TZ unset copies the zone's name
// to the heap and looks at the zone file on every call, and the clock is read every second of play;
// so with TZ unset it runs only when the zone file has changed (or TZ has just been removed).
// With TZ set, tzset itself notices whether the variable changed, without allocating.
void FollowTimeZone() {
  static std::optional<ZoneSource> followed;
  ZoneSource now;
  now.fromVariable = getenv("TZ") != nullptr;
  if (!now.fromVariable) {
    struct stat file {};
    if (stat(kSystemZoneFile, &file) == 0) {
      now.fileFound = true;
      now.device = file.st_dev;
      now.inode = file.st_ino;
      now.size = file.st_size;
      now.modified = file.st_mtim;
    }
  }
  const bool unchanged = followed && !now.fromVariable && !followed->fromVariable && followed->SameFile(now);
  if (!unchanged) tzset();
  followed = now;
}

}  // namespace

std::int64_t SaveManager::NowTicks() {
  using namespace std::chrono;
  const system_clock::time_point now = ReadClock();
  const time_point<system_clock, seconds> whole = floor<seconds>(now);
  const auto subsecond = duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(now - whole);

  const time_t since_epoch = system_clock::to_time_t(whole);
  tm local{};
  FollowTimeZone();
  // Without time-zone data the wall clock is taken as universal time rather than failing.
  if (localtime_r(&since_epoch, &local) == nullptr) gmtime_r(&since_epoch, &local);
  return TicksFromDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec, subsecond.count()});
}

std::string SaveManager::NowTimeStamp() { return FormatTicks(NowTicks()); }

std::optional<std::int64_t> SaveManager::ParseTimeStamp(std::string_view text) { return ParseTicks(text); }

void SaveManager::SetClock(Clock clock) { InstalledClock() = std::move(clock); }

}  // namespace Torvex
