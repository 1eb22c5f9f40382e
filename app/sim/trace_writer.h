#pragma once
// Writes the trace of a headless run: one JSON object per line with the frame, the real time, the
// time scale and the record's kind. It also remembers what the run's `until` steps and final line need:
// which level events, scene loads, spawns and app events happened, and every preference written.
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/trace.h"

namespace engine {
class World;
}

namespace app::sim {

class TraceWriter final : public engine::TraceSink {
 public:
  explicit TraceWriter(std::ostream& out) : out_(out) {}

  void SetWorld(const engine::World* world) { world_ = world; }
  void Write(std::string_view kind, nlohmann::json fields) override;

  // Conditions of `until` steps: "onWin", "scene:Level2", "spawn:WinCanvas", "analytics:rv_click".
  // Marks start at the newest record; Seen() looks only at records after the mark.
  std::size_t Mark() const { return happenings_.size(); }
  bool Seen(const std::string& condition, std::size_t since) const;

  // Every preference written so far (its last value; null once deleted).
  const nlohmann::json& writtenPrefs() const { return prefs_; }
  void NotePref(const std::string& key, const nlohmann::json& value) { prefs_[key] = value; }

 private:
  std::ostream& out_;
  const engine::World* world_ = nullptr;
  std::vector<std::string> happenings_;  // "onWin", "scene:Level2", "spawn:WinCanvas", ...
  nlohmann::json prefs_ = nlohmann::json::object();
};

}  // namespace app::sim
