#pragma once
// A headless run described in JSON: where to start, the player's stored progress, what the ad and
// web services answer, and the steps to take. Parsing checks everything up front, so a bad scenario
// fails before the first frame with a message naming the key or step.
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app::sim {

class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Step {
  enum class Kind { Wait, Frames, Press, Pointer, Key, Until, Autopilot, Inspect, Expect, Clock };
  enum class PointerAction { Down, Move, Up };

  Kind kind = Kind::Frames;
  std::size_t index = 0;  // 1-based position in the scenario, for messages
  double seconds = 0;     // wait
  int frames = 1;         // frames; pointer move/down/up repeat count
  std::string target;     // press target, key name, until condition, inspect target
  PointerAction pointer = PointerAction::Down;
  double x = 0, y = 0, dx = 0, dy = 0;
  bool hasPosition = false;
  double timeout = 30;
  bool human = false;               // autopilot: within a person's limits
  std::vector<std::string> fields;  // inspect
  nlohmann::json expectations;      // expect: key -> value
  // clock: the local date and time to set, or (absent) a move by `seconds`
  std::optional<std::chrono::system_clock::time_point> clockTime;
};

struct Scenario {
  nlohmann::json start;  // a scene name, "boot", or an inline scene object
  nlohmann::json prefs = nlohmann::json::object();
  nlohmann::json remote = nlohmann::json::object();
  nlohmann::json ads;  // null = the default simulation, false = no ad manager
  nlohmann::json geo;  // null = no answer configured
  double dt = 1.0 / 60.0;
  std::uint64_t seed = 1;
  // The device's local date and time when the run starts; absent: the wall clock.
  std::optional<std::chrono::system_clock::time_point> clock;
  std::vector<Step> steps;

  bool startsAtBoot() const { return start.is_string() && start.get<std::string>() == "boot"; }
  bool startsInline() const { return start.is_object(); }
};

Scenario ParseScenario(const nlohmann::json& json);  // throws ScenarioError
Scenario LoadScenario(const std::string& path);      // throws ScenarioError

}  // namespace app::sim
