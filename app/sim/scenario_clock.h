#pragma once
// The device clock of a headless run. A scenario may set the local date and time the run starts at
// ("clock": "2026-12-25T23:59:30") and move it while it runs ({"clock": "2026-12-26T08:00:00"} sets
// it, {"clock": -3600} moves it by that many seconds, backwards when negative), as a player changing
// the phone's clock or flying across time zones would. Between steps it runs with the frames' real
// time, so the same scenario always sees the same times. For the run it stands in for the runtime's
// headless clock, which starts at the wall clock's moment.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace app::sim {

// "YYYY-MM-DDTHH:MM:SS" as a local date and time; absent when the text is not one.
std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view text);

class ScenarioClock {
 public:
  explicit ScenarioClock(const engine::World& world) : world_(world) {}
  ~ScenarioClock();  // gives the game back the wall clock
  ScenarioClock(const ScenarioClock&) = delete;
  ScenarioClock& operator=(const ScenarioClock&) = delete;

  // The clock now reads `local` (a time checked by ParseLocalDateTime).
  void Set(std::chrono::system_clock::time_point local);
  // The clock moves by `seconds` (from the wall clock's time, if it was not set yet).
  void Move(double seconds);

 private:
  std::chrono::system_clock::time_point Now() const;
  void Install();

  const engine::World& world_;
  bool installed_ = false;
  std::chrono::system_clock::time_point base_{};  // what the clock read at world time `baseWorldTime_`
  double baseWorldTime_ = 0;
};

}  // namespace app::sim
