#pragma once
// The simulated social analytics service: it starts, hears that the app is active, and takes app
// events made of a name, a float value and parameters (int, float or text; one of each key).
// Each event records a trace line of kind "analytics" with {"name", "value", "params"} ("value" is
// null when the event has none) and appends the same object as one line to
// DataDir()/analytics.jsonl (nothing is written when DataDir() is empty).
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/analytics_file.h"
#include "engine/services/timeline.h"

namespace engine::services {

using AnalyticsParam = std::variant<int, float, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsParam, std::less<>>;
// A parameter handed over without a copy, for events sent in the middle of play (a kill, a win):
// nothing is built from it unless a trace or the data folder takes the event.
struct AnalyticsField {
  std::string_view key;
  std::variant<int, float, std::string_view> value;
};

class Analytics {
 public:
  explicit Analytics(double initSeconds = 0.1) : initSeconds_(initSeconds) {}
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  bool IsInitialized() const { return initialized_; }
  // Starts the service; `onInitialized` runs from a later Pump once it has started (also when it
  // had started already). Several calls while it starts each get their callback.
  void Initialize(std::function<void()> onInitialized);
  void ActivateApp();
  // Events are taken whether or not the service has started (it keeps them until it has).
  void LogEvent(std::string_view name, std::optional<float> value, const AnalyticsParams& params = {});
  // The same event from fields; a key given twice keeps its last value, as in the map.
  void LogEvent(std::string_view name, std::optional<float> value, std::span<const AnalyticsField> params);

  void Pump(double realDeltaSeconds) { timeline_.Advance(realDeltaSeconds); }

  int ActivationCount() const { return activations_; }
  // Events taken, whether or not anything recorded them.
  int EventCount() const { return events_; }

 private:
  // Counts the event; false (and the event goes nowhere) when it is dropped or nobody records it.
  bool Take(std::string_view name);
  void Record(std::string_view name, std::optional<float> value, nlohmann::json params);
  void Append(std::string_view line);

  double initSeconds_;
  Timeline timeline_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::vector<std::function<void()>> waiting_;
  int activations_ = 0;
  int events_ = 0;
  bool fileWarningGiven_ = false;
  AnalyticsFile file_;
  std::string line_;  // the line of the event being written, its room kept
};

// The float as JSON shows it: its shortest decimal form (0.015f reads 0.015, not 0.01499999...).
double FloatForJson(float value);

}  // namespace engine::services
