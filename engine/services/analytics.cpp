/*
 * Takes app events, counts them and turns each into one JSON object for the trace, the data folder
 * or both. Both LogEvent forms pass Take first; the map form then goes through Record, while the
 * span form writes its text into line_ and falls back to Record when that is refused or a trace is
 * on. Start-up runs on timeline_, so its callbacks wait for Pump, but events do not.
 */
#include "engine/services/analytics.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/data_dir.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/services/analytics_line.h"

namespace engine::services {
namespace {
nlohmann::json ParamToJson(const AnalyticsParam& param) {
  return std::visit(
      [](const auto& value) -> nlohmann::json {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, float>) {
          return FloatForJson(value);
        } else {
          return value;
        }
      },
      param);
}

}  // namespace

// Goes through the float's shortest text and reads that back as a double: 0.1f widened directly
// would dump as 0.10000000149011612, by way of "0.1" it dumps as 0.1.
double FloatForJson(float value) {
  char buffer[64];
  // One byte is held back because to_chars writes no terminator and strtod needs one.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
  if (error != std::errc()) return static_cast<double>(value);
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

void Analytics::Initialize(std::function<void()> onInitialized) {
  if (onInitialized) waiting_.push_back(std::move(onInitialized));
  if (initializing_) return;
  initializing_ = true;
  timeline_.After(initialized_ ? 0.0 : initSeconds_, [this] {
    // The flag is cleared and the list moved out before any callback runs, so a callback may call
    // Initialize again: it queues into an empty list and gets its own timer.
    initializing_ = false;
    initialized_ = true;
    auto callbacks = std::move(waiting_);
    waiting_.clear();
    for (auto& callback : callbacks) callback();
  });
}

void Analytics::ActivateApp() {
  ++activations_;
  log::Info("Analytics: app activated");
}

bool Analytics::Take(std::string_view name) {
  if (name.empty()) {
    log::Warning("Analytics event without a name dropped");
    return false;
  }
  // Counted before asking who records, so EventCount does not depend on a trace or data folder.
  ++events_;
  return !DataDir().empty() || trace::Enabled();
}

void Analytics::LogEvent(std::string_view name, std::optional<float> value, const AnalyticsParams& params) {
  if (!Take(name)) return;
  nlohmann::json paramsJson = nlohmann::json::object();
  for (const auto& [key, param] : params) paramsJson[key] = ParamToJson(param);
  Record(name, value, std::move(paramsJson));
}

void Analytics::LogEvent(std::string_view name, std::optional<float> value,
                         std::span<const AnalyticsField> params) {
  if (!Take(name)) return;
  // Without a trace the line is written straight from the fields.
  if (!trace::Enabled() && WriteEventLine(line_, name, value, params)) {
    Append(line_);
    return;
  }
  nlohmann::json paramsJson = nlohmann::json::object();
  for (const AnalyticsField& field : params) {
    nlohmann::json& slot = paramsJson[std::string(field.key)];
    std::visit(
        [&slot](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) {
            slot = FloatForJson(v);
          } else if constexpr (std::is_same_v<T, std::string_view>) {
            slot = std::string(v);
          } else {
            slot = v;
          }
        },
        field.value);
  }
  Record(name, value, std::move(paramsJson));
}

void Analytics::Record(std::string_view name, std::optional<float> value, nlohmann::json params) {
  nlohmann::json record = {{"name", std::string(name)},
                           {"value", value ? nlohmann::json(FloatForJson(*value)) : nlohmann::json(nullptr)},
                           {"params", std::move(params)}};

  // The replace handler keeps a text with broken UTF-8 from throwing here. This must come before
  // Emit, which is given the record by move.
  if (!DataDir().empty()) Append(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  trace::Emit("analytics", std::move(record));
}

void Analytics::Append(std::string_view line) {
  const auto& dir = DataDir();
  if (dir.empty()) return;
  if (!file_.Append(dir, line) && !fileWarningGiven_) {
    fileWarningGiven_ = true;
    log::Warning("Analytics events cannot be written to the data folder");
  }
}

}  // namespace engine::services
