/*
 * Turns each engine record into one JSON line and, from the same record, keeps what later
 * questions need: a list of happenings as plain strings and the last value of each preference. The
 * list only grows, which is why a position taken with Mark stays valid for Seen.
 */
#include "app/sim/trace_writer.h"

#include "engine/core/world.h"

namespace app::sim {
namespace {
// The last path segment of a template path: "screens/WinCanvas" -> "WinCanvas".
std::string LastSegment(const std::string& path) {
  // A path without a slash is returned whole.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void TraceWriter::Write(std::string_view kind, nlohmann::json fields) {
  // Ordered, so frame, t, ts and kind come first in the line; without a world they read 0, 0 and
  // scale 1.
  nlohmann::ordered_json line;
  line["frame"] = world_ ? world_->time().frameCount : 0;
  line["t"] = world_ ? world_->time().unscaledTime : 0.0;
  line["ts"] = world_ ? world_->timeScale() : 1.0f;
  line["kind"] = kind;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  // Texts from content or a stored preference may hold invalid UTF-8: shown replaced, never fatal.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';

  if (kind == "event" && fields.contains("name")) {
    happenings_.push_back(fields["name"].get<std::string>());
  } else if (kind == "scene" && fields.value("op", "") == "loaded") {
    happenings_.push_back("scene:" + fields.value("name", ""));
  } else if (kind == "spawn") {
    // A spawn is remembered under two names, the template's last segment and the object's own, so
    // a condition may use either.
    happenings_.push_back("spawn:" + LastSegment(fields.value("template", "")));
    happenings_.push_back("spawn:" + fields.value("object", ""));
  } else if (kind == "analytics") {
    happenings_.push_back("analytics:" + fields.value("name", ""));
  } else if (kind == "pref" && fields.contains("key")) {
    const std::string key = fields["key"].get<std::string>();
    if (key == "*") {
      // "*" clears all known keys to null instead of erasing them, so the end record still lists
      // them.
      for (auto it = prefs_.begin(); it != prefs_.end(); ++it) it.value() = nullptr;
    } else {
      prefs_[key] = fields.value("value", nlohmann::json());
    }
  }
}

bool TraceWriter::Seen(const std::string& condition, std::size_t since) const {
  for (std::size_t i = since; i < happenings_.size(); ++i) {
    // The whole string has to match; there are no prefixes or patterns.
    if (happenings_[i] == condition) return true;
  }
  return false;
}

}  // namespace app::sim
