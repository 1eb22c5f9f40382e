/*
 * Turns scenario JSON into checked Scenario and Step values, throwing ScenarioError at the first
 * thing that does not fit. LoadScenario reads the file and passes the JSON to ParseScenario, which
 * checks the top-level keys and then has ParseStep build the steps in order. The small readers
 * above them share one pattern: take a key, check its kind and range, and fail with a message that
 * names the step. Code that runs a scenario can therefore rely on the ranges enforced here.
 */
#include "app/sim/scenario.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "app/sim/scenario_clock.h"
#include "engine/core/content_error.h"
#include "engine/core/json_read.h"
#include "engine/core/printable_text.h"

namespace app::sim {
namespace {

// Bounds that keep every step's frame count within an int at the shortest frame time.
constexpr double kMaxStepSeconds = 24 * 60 * 60;
// A step of 86400 s at 0.0001 s a frame makes 864,000,000 frames, still below the int limit of
// 2,147,483,647. Raising the longest step or lowering this value must keep that product in range.
constexpr double kMinFrameSeconds = 1e-4;
constexpr double kMaxFrames = 10'000'000;
constexpr double kMaxPixels = 1e6;
// A clock moved by more than a century is not a phone's clock.
constexpr double kMaxClockMoveSeconds = 100.0 * 366 * 24 * 60 * 60;

[[noreturn]] void Fail(const std::string& message) { throw ScenarioError("scenario: " + message); }

std::string Shown(const std::string& text) { return engine::PrintableText(text, 80); }
std::string Shown(const nlohmann::json& value) { return engine::PrintableText(value.dump(), 80); }

[[noreturn]] void FailStep(const Step& step, const std::string& message) {
  Fail("step " + std::to_string(step.index) + ": " + message);
}

// Refusing unknown keys makes a misspelt "timout" an error instead of silently leaving the default
// in force. `step` is null for the scenario's own keys, which have no step number to report.
void RejectUnknownKeys(const nlohmann::json& object, const std::set<std::string>& allowed, const Step* step,
                       const char* where) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (allowed.count(it.key()) == 0) {
      const std::string message = "unknown key '" + Shown(it.key()) + "' in " + where;
      if (step) FailStep(*step, message);
      Fail(message);
    }
  }
}

// Only an absent key yields the fallback; a key that is present but null fails as not being a
// number.
double Number(const nlohmann::json& object, const char* key, const Step& step, double fallback) {
  if (!object.contains(key)) return fallback;
  const auto& v = object[key];
  if (!v.is_number()) FailStep(step, std::string("'") + key + "' must be a number");
  return v.get<double>();
}

// A number from `low` to `high`; `lowOpen` excludes `low` itself.
double NumberIn(const nlohmann::json& object, const char* key, const Step& step, double fallback, double low,
                double high, bool lowOpen, const char* what) {
  // The fallback goes through the same range check, so callers must pass one that lies in range:
  // the error message reads object[key], which needs the key to exist. The comparisons are written
  // in negated form so that a NaN fails too.
  const double v = Number(object, key, step, fallback);
  if (!(lowOpen ? v > low : v >= low) || !(v <= high)) {
    FailStep(step, std::string("'") + key + "' must be " + what + ", got " + Shown(object[key]));
  }
  return v;
}

// The caller must have made sure that "frames" exists. Fractions are refused, even 10.0, and the
// range is compared as a double before the cast, so 5,000,000,000 is rejected rather than wrapped
// into an int.
int FrameCount(const nlohmann::json& object, const Step& step, int least) {
  const auto& v = object["frames"];
  if (!v.is_number_integer() || v.get<double>() < least || v.get<double>() > kMaxFrames) {
    FailStep(step, "'frames' must be a whole number from " + std::to_string(least) + " to " +
                       std::to_string(static_cast<long long>(kMaxFrames)) + ", got " + Shown(v));
  }
  return static_cast<int>(v.get<std::int64_t>());
}

// The lower end is open: a timeout of 0 is refused.
double Timeout(const nlohmann::json& object, const Step& step, double fallback) {
  return NumberIn(object, "timeout", step, fallback, 0, kMaxStepSeconds, true,
                  "a number of real seconds above 0 and at most 86400");
}

double Pixels(const nlohmann::json& object, const char* key, const Step& step) {
  return NumberIn(object, key, step, 0, -kMaxPixels, kMaxPixels, false, "a number of pixels within ±1000000");
}

// Takes the value rather than its object, so it can check entries of a list as well as plain keys.
std::string Text(const nlohmann::json& value, const Step& step, const char* key) {
  if (!value.is_string() || value.get<std::string>().empty()) {
    FailStep(step, std::string("'") + key + "' must be a non-empty text");
  }
  return value.get<std::string>();
}

// The first matching key in this chain decides the kind, and each branch then rejects keys that
// are not its own. A step with both "wait" and "press" is thus taken as a wait and fails on
// "press", so one step cannot ask for two things.
Step ParseStep(const nlohmann::json& json, std::size_t index) {
  Step step;
  step.index = index;
  if (!json.is_object() || json.empty()) FailStep(step, "must be an object such as {\"frames\": 10}");

  if (json.contains("wait")) {
    step.kind = Step::Kind::Wait;
    RejectUnknownKeys(json, {"wait"}, &step, "a wait step");
    step.seconds = NumberIn(json, "wait", step, 0, 0, kMaxStepSeconds, false,
                            "a number of real seconds from 0 to 86400");
  } else if (json.contains("frames") && !json.contains("pointer")) {
    // Beside "pointer", "frames" is a repeat count, so the test above leaves such a step to the
    // pointer branch. Here 0 frames is allowed.
    step.kind = Step::Kind::Frames;
    RejectUnknownKeys(json, {"frames"}, &step, "a frames step");
    step.frames = FrameCount(json, step, 0);
  } else if (json.contains("press")) {
    step.kind = Step::Kind::Press;
    RejectUnknownKeys(json, {"press"}, &step, "a press step");
    step.target = Text(json["press"], step, "press");
  } else if (json.contains("pointer")) {
    step.kind = Step::Kind::Pointer;
    RejectUnknownKeys(json, {"pointer", "x", "y", "dx", "dy", "frames"}, &step, "a pointer step");
    const std::string action = Text(json["pointer"], step, "pointer");
    if (action == "down") {
      step.pointer = Step::PointerAction::Down;
    } else if (action == "move") {
      step.pointer = Step::PointerAction::Move;
    } else if (action == "up") {
      step.pointer = Step::PointerAction::Up;
    } else {
      FailStep(step, "'pointer' must be \"down\", \"move\" or \"up\"");
    }
    // Either coordinate sets the flag, so the next check can catch one given without the other.
    step.hasPosition = json.contains("x") || json.contains("y");
    if (step.hasPosition && !(json.contains("x") && json.contains("y")))
      FailStep(step, "give both 'x' and 'y'");
    // Absent coordinates and offsets read as 0, so only hasPosition tells a real position of 0, 0
    // from none at all.
    step.x = Pixels(json, "x", step);
    step.y = Pixels(json, "y", step);
    step.dx = Pixels(json, "dx", step);
    step.dy = Pixels(json, "dy", step);
    if (step.pointer == Step::PointerAction::Down && !step.hasPosition)
      FailStep(step, "a pointer down needs 'x' and 'y'");
    // A pointer step lasts at least one frame; without the key it keeps the default of 1.
    if (json.contains("frames")) step.frames = FrameCount(json, step, 1);
  } else if (json.contains("key")) {
    step.kind = Step::Kind::Key;
    RejectUnknownKeys(json, {"key"}, &step, "a key step");
    step.target = Text(json["key"], step, "key");
  } else if (json.contains("until")) {
    step.kind = Step::Kind::Until;
    RejectUnknownKeys(json, {"until", "timeout"}, &step, "an until step");
    step.target = Text(json["until"], step, "until");
    // An until step waits 30 s by default; an autopilot step gets 60 s.
    step.timeout = Timeout(json, step, 30);
  } else if (json.contains("autopilot")) {
    step.kind = Step::Kind::Autopilot;
    RejectUnknownKeys(json, {"autopilot", "timeout"}, &step, "an autopilot step");
    const nlohmann::json& mode = json["autopilot"];
    // For an autopilot step `frames` serves as a switch: 1 turns it on, 0 turns it off. The text
    // "human" turns it on and also sets `human`.
    if (mode.is_string() && mode.get<std::string>() == "human") {
      step.human = true;
      step.frames = 1;
    } else if (mode.is_boolean()) {
      step.frames = mode.get<bool>() ? 1 : 0;
    } else {
      FailStep(step, "'autopilot' must be true, false or \"human\"");
    }
    step.timeout = Timeout(json, step, 60);
  } else if (json.contains("inspect")) {
    step.kind = Step::Kind::Inspect;
    RejectUnknownKeys(json, {"inspect", "fields"}, &step, "an inspect step");
    step.target = Text(json["inspect"], step, "inspect");
    if (json.contains("fields")) {
      if (!json["fields"].is_array()) FailStep(step, "'fields' must be a list of field names");
      // An empty or non-text entry fails the whole step.
      for (const auto& f : json["fields"]) step.fields.push_back(Text(f, step, "fields"));
    }
  } else if (json.contains("expect")) {
    step.kind = Step::Kind::Expect;
    RejectUnknownKeys(json, {"expect"}, &step, "an expect step");
    if (!json["expect"].is_object() || json["expect"].empty()) {
      FailStep(step, "'expect' must be an object of \"pref:Key\" or \"field:Type.field\" to value");
    }
    // rfind with position 0 tests whether the key starts with the prefix. Only the prefix is
    // checked here, and the expected value may be any JSON.
    for (auto it = json["expect"].begin(); it != json["expect"].end(); ++it) {
      const std::string& key = it.key();
      if (key.rfind("pref:", 0) != 0 && key.rfind("field:", 0) != 0) {
        FailStep(step, "expectation '" + Shown(key) + "' must start with \"pref:\" or \"field:\"");
      }
    }
    step.expectations = json["expect"];
  } else if (json.contains("clock")) {
    step.kind = Step::Kind::Clock;
    RejectUnknownKeys(json, {"clock"}, &step, "a clock step");
    const auto& clock = json["clock"];
    if (clock.is_number()) {
      step.seconds = NumberIn(json, "clock", step, 0, -kMaxClockMoveSeconds, kMaxClockMoveSeconds, false,
                              "a move of at most a hundred years");
    } else if (clock.is_string() && (step.clockTime = ParseLocalDateTime(clock.get<std::string>()))) {
    } else {
      FailStep(step,
               "'clock' must be a local date and time \"YYYY-MM-DDTHH:MM:SS\" or a number of seconds to move "
               "it by");
    }
  } else {
    FailStep(step, "unknown step " + Shown(json));
  }
  return step;
}

}  // namespace

// Keys that are left out keep the defaults of Scenario; only "start" is required. Nothing partly
// filled is returned, since every failure throws.
Scenario ParseScenario(const nlohmann::json& json) {
  if (!json.is_object()) Fail("the scenario must be a JSON object");
  RejectUnknownKeys(json, {"start", "prefs", "remote", "ads", "geo", "dt", "seed", "clock", "steps"}, nullptr,
                    "the scenario");
  Scenario s;
  if (!json.contains("start")) Fail("'start' is required (a scene name, \"boot\" or an inline scene)");
  s.start = json["start"];
  // Only the name of an inline scene is checked here, not its contents.
  if (s.start.is_object()) {
    if (!s.start.contains("name") || !s.start["name"].is_string())
      Fail("an inline 'start' scene needs a \"name\"");
  } else if (!s.start.is_string() || s.start.get<std::string>().empty()) {
    Fail("'start' must be a scene name, \"boot\" or an inline scene object");
  }
  if (json.contains("prefs")) {
    if (!json["prefs"].is_object()) Fail("'prefs' must be an object of key to value");
    for (auto it = json["prefs"].begin(); it != json["prefs"].end(); ++it) {
      // Booleans, null, lists and objects are refused as stored values.
      if (!it->is_number() && !it->is_string())
        Fail("prefs: '" + Shown(it.key()) + "' must be a number or a text");
    }
    s.prefs = json["prefs"];
  }
  if (json.contains("remote")) {
    if (!json["remote"].is_object()) Fail("'remote' must be an object of name to text");
    for (auto it = json["remote"].begin(); it != json["remote"].end(); ++it) {
      if (!it->is_string()) Fail("remote: '" + Shown(it.key()) + "' must be a text");
    }
    s.remote = json["remote"];
  }
  if (json.contains("ads")) {
    const auto& ads = json["ads"];
    // false and an object are accepted, but true is refused, as is an explicit null; leaving the
    // key out keeps the null default.
    if (!(ads.is_object() || (ads.is_boolean() && !ads.get<bool>())))
      Fail("'ads' must be false or an object");
    s.ads = ads;
  }
  if (json.contains("geo")) {
    const auto& geo = json["geo"];
    if (!geo.is_object())
      Fail("'geo' must be {\"status\": 200, \"body\": \"...\"} or {\"error\": \"network\"}");
    s.geo = geo;
  }
  if (json.contains("dt")) {
    // The lower limit is the frame time that the step length bound is worked out for, so the two
    // must change together.
    if (!json["dt"].is_number() || !(json["dt"].get<double>() >= kMinFrameSeconds) ||
        !(json["dt"].get<double>() <= 1)) {
      Fail("'dt' must be a number of real seconds per frame, from 0.0001 to 1");
    }
    s.dt = json["dt"].get<double>();
  }
  if (json.contains("seed")) {
    // Refuses negative numbers and fractions. JSON text stores a plain 5 as unsigned, but a value
    // built in code from a signed int is refused, so pass an unsigned one.
    if (!json["seed"].is_number_unsigned()) Fail("'seed' must be a whole number of at least 0");
    s.seed = json["seed"].get<std::uint64_t>();
  }
  if (json.contains("clock")) {
    if (!json["clock"].is_string() || !(s.clock = ParseLocalDateTime(json["clock"].get<std::string>())))
      Fail("'clock' must be a local date and time such as \"2026-12-25T23:59:30\"");
  }
  if (json.contains("steps")) {
    if (!json["steps"].is_array()) Fail("'steps' must be a list");
    // Counting starts at 1 so that messages match how a reader counts the list.
    std::size_t index = 1;
    for (const auto& step : json["steps"]) s.steps.push_back(ParseStep(step, index++));
  }
  return s;
}

// Content errors from the JSON reader are raised again as ScenarioError, so a caller has one type
// to catch for unreadable files, broken JSON and bad values.
Scenario LoadScenario(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read '" + path + "'");
  std::stringstream buffer;
  buffer << in.rdbuf();
  nlohmann::json json;
  try {
    json = engine::ParseJsonText(buffer.str(), path);
  } catch (const engine::ContentError& e) {
    Fail(e.what());
  }
  return ParseScenario(json);
}

}  // namespace app::sim
