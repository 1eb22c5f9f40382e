#include "app/sim/scenario.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace app::sim {
namespace {

[[noreturn]] void Fail(const std::string& message) { throw ScenarioError("scenario: " + message); }

[[noreturn]] void FailStep(const Step& step, const std::string& message) {
  Fail("step " + std::to_string(step.index) + ": " + message);
}

void RejectUnknownKeys(const nlohmann::json& object, const std::set<std::string>& allowed, const Step* step,
                       const char* where) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (allowed.count(it.key()) == 0) {
      const std::string message = std::string("unknown key '") + it.key() + "' in " + where;
      if (step) FailStep(*step, message);
      Fail(message);
    }
  }
}

double Number(const nlohmann::json& object, const char* key, const Step& step, double fallback) {
  if (!object.contains(key)) return fallback;
  const auto& v = object[key];
  if (!v.is_number()) FailStep(step, std::string("'") + key + "' must be a number");
  return v.get<double>();
}

std::string Text(const nlohmann::json& value, const Step& step, const char* key) {
  if (!value.is_string() || value.get<std::string>().empty()) {
    FailStep(step, std::string("'") + key + "' must be a non-empty text");
  }
  return value.get<std::string>();
}

Step ParseStep(const nlohmann::json& json, std::size_t index) {
  Step step;
  step.index = index;
  if (!json.is_object() || json.empty()) FailStep(step, "must be an object such as {\"frames\": 10}");

  if (json.contains("wait")) {
    step.kind = Step::Kind::Wait;
    RejectUnknownKeys(json, {"wait"}, &step, "a wait step");
    step.seconds = Number(json, "wait", step, 0);
    if (step.seconds < 0) FailStep(step, "'wait' must not be negative");
  } else if (json.contains("frames") && !json.contains("pointer")) {
    step.kind = Step::Kind::Frames;
    RejectUnknownKeys(json, {"frames"}, &step, "a frames step");
    if (!json["frames"].is_number_integer() || json["frames"].get<int>() < 0) {
      FailStep(step, "'frames' must be a whole number of at least 0");
    }
    step.frames = json["frames"].get<int>();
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
    step.hasPosition = json.contains("x") || json.contains("y");
    if (step.hasPosition && !(json.contains("x") && json.contains("y")))
      FailStep(step, "give both 'x' and 'y'");
    step.x = Number(json, "x", step, 0);
    step.y = Number(json, "y", step, 0);
    step.dx = Number(json, "dx", step, 0);
    step.dy = Number(json, "dy", step, 0);
    if (step.pointer == Step::PointerAction::Down && !step.hasPosition)
      FailStep(step, "a pointer down needs 'x' and 'y'");
    if (json.contains("frames")) {
      if (!json["frames"].is_number_integer() || json["frames"].get<int>() < 1) {
        FailStep(step, "'frames' must be a whole number of at least 1");
      }
      step.frames = json["frames"].get<int>();
    }
  } else if (json.contains("key")) {
    step.kind = Step::Kind::Key;
    RejectUnknownKeys(json, {"key"}, &step, "a key step");
    step.target = Text(json["key"], step, "key");
  } else if (json.contains("until")) {
    step.kind = Step::Kind::Until;
    RejectUnknownKeys(json, {"until", "timeout"}, &step, "an until step");
    step.target = Text(json["until"], step, "until");
    step.timeout = Number(json, "timeout", step, 30);
    if (step.timeout <= 0) FailStep(step, "'timeout' must be positive");
  } else if (json.contains("autopilot")) {
    step.kind = Step::Kind::Autopilot;
    RejectUnknownKeys(json, {"autopilot", "timeout"}, &step, "an autopilot step");
    const nlohmann::json& mode = json["autopilot"];
    if (mode.is_string() && mode.get<std::string>() == "human") {
      step.human = true;
      step.frames = 1;
    } else if (mode.is_boolean()) {
      step.frames = mode.get<bool>() ? 1 : 0;
    } else {
      FailStep(step, "'autopilot' must be true, false or \"human\"");
    }
    step.timeout = Number(json, "timeout", step, 60);
  } else if (json.contains("inspect")) {
    step.kind = Step::Kind::Inspect;
    RejectUnknownKeys(json, {"inspect", "fields"}, &step, "an inspect step");
    step.target = Text(json["inspect"], step, "inspect");
    if (json.contains("fields")) {
      if (!json["fields"].is_array()) FailStep(step, "'fields' must be a list of field names");
      for (const auto& f : json["fields"]) step.fields.push_back(Text(f, step, "fields"));
    }
  } else if (json.contains("expect")) {
    step.kind = Step::Kind::Expect;
    RejectUnknownKeys(json, {"expect"}, &step, "an expect step");
    if (!json["expect"].is_object() || json["expect"].empty()) {
      FailStep(step, "'expect' must be an object of \"pref:Key\" or \"field:Type.field\" to value");
    }
    for (auto it = json["expect"].begin(); it != json["expect"].end(); ++it) {
      const std::string& key = it.key();
      if (key.rfind("pref:", 0) != 0 && key.rfind("field:", 0) != 0) {
        FailStep(step, "expectation '" + key + "' must start with \"pref:\" or \"field:\"");
      }
    }
    step.expectations = json["expect"];
  } else {
    FailStep(step, "unknown step " + json.dump());
  }
  return step;
}

}  // namespace

Scenario ParseScenario(const nlohmann::json& json) {
  if (!json.is_object()) Fail("the scenario must be a JSON object");
  RejectUnknownKeys(json, {"start", "prefs", "remote", "ads", "geo", "dt", "seed", "steps"}, nullptr,
                    "the scenario");
  Scenario s;
  if (!json.contains("start")) Fail("'start' is required (a scene name, \"boot\" or an inline scene)");
  s.start = json["start"];
  if (s.start.is_object()) {
    if (!s.start.contains("name") || !s.start["name"].is_string())
      Fail("an inline 'start' scene needs a \"name\"");
  } else if (!s.start.is_string() || s.start.get<std::string>().empty()) {
    Fail("'start' must be a scene name, \"boot\" or an inline scene object");
  }
  if (json.contains("prefs")) {
    if (!json["prefs"].is_object()) Fail("'prefs' must be an object of key to value");
    for (auto it = json["prefs"].begin(); it != json["prefs"].end(); ++it) {
      if (!it->is_number() && !it->is_string()) Fail("prefs: '" + it.key() + "' must be a number or a text");
    }
    s.prefs = json["prefs"];
  }
  if (json.contains("remote")) {
    if (!json["remote"].is_object()) Fail("'remote' must be an object of name to text");
    for (auto it = json["remote"].begin(); it != json["remote"].end(); ++it) {
      if (!it->is_string()) Fail("remote: '" + it.key() + "' must be a text");
    }
    s.remote = json["remote"];
  }
  if (json.contains("ads")) {
    const auto& ads = json["ads"];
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
    if (!json["dt"].is_number() || json["dt"].get<double>() <= 0 || json["dt"].get<double>() > 1) {
      Fail("'dt' must be a number of real seconds per frame, above 0 and at most 1");
    }
    s.dt = json["dt"].get<double>();
  }
  if (json.contains("seed")) {
    if (!json["seed"].is_number_integer()) Fail("'seed' must be a whole number");
    s.seed = json["seed"].get<std::uint64_t>();
  }
  if (json.contains("steps")) {
    if (!json["steps"].is_array()) Fail("'steps' must be a list");
    std::size_t index = 1;
    for (const auto& step : json["steps"]) s.steps.push_back(ParseStep(step, index++));
  }
  return s;
}

Scenario LoadScenario(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read '" + path + "'");
  std::stringstream buffer;
  buffer << in.rdbuf();
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(buffer.str());
  } catch (const nlohmann::json::parse_error& e) {
    Fail("'" + path + "' is not valid JSON: " + e.what());
  }
  return ParseScenario(json);
}

}  // namespace app::sim
