/*
 * Turns a loaded scenario into engine state in two separate calls. ScenarioPlatform only builds
 * and returns options, so it can run before a world exists, while ApplyScenarioSettings changes
 * shared engine state: the random seed, the preference store and the ad manager switch. Both
 * report bad input as ScenarioError, so a caller needs one handler for the whole setup.
 */
#include "app/sim/scenario_setup.h"

#include <cmath>
#include <cstdint>

#include "engine/core/automation.h"
#include "engine/core/printable_text.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/services/service_config_error.h"

namespace app::sim {
namespace {

using nlohmann::json;

// Writes a scenario's initial preferences with each key's declared type (else the JSON value's).
void WriteInitialPrefs(const json& prefs) {
  for (auto it = prefs.begin(); it != prefs.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    const std::string shown = engine::PrintableText(key, 80);
    auto declared = engine::automation::DeclaredPrefsType(key);
    // The declared type wins over the JSON form: 3 under a key declared Float is stored as a
    // float. An undeclared true is neither text nor integer, so it falls to Float and is refused
    // there.
    engine::PrefsType type = declared                ? *declared
                            : v.is_string()         ? engine::PrefsType::Text
                            : v.is_number_integer() ? engine::PrefsType::Int
                                                    : engine::PrefsType::Float;
    switch (type) {
      case engine::PrefsType::Int:
        // The range is tested on the double, before narrowing, so 2147483648 is refused instead of
        // wrapping.
        if (!v.is_number() || !(v.get<double>() >= INT32_MIN && v.get<double>() <= INT32_MAX))
          throw ScenarioError("scenario: prefs: '" + shown +
                              "' holds a whole number from -2147483648 to "
                              "2147483647, got " +
                              engine::PrintableText(v.dump(), 80));
        engine::Prefs::SetInt(key, static_cast<std::int32_t>(std::llround(v.get<double>())));
        break;
      case engine::PrefsType::Float:
        // Tested after the conversion to float, because 1e39 is finite as a double but not as a
        // float.
        if (!v.is_number() || !std::isfinite(v.get<float>()))
          throw ScenarioError("scenario: prefs: '" + shown + "' holds a number, got " +
                              engine::PrintableText(v.dump(), 80));
        engine::Prefs::SetFloat(key, v.get<float>());
        break;
      case engine::PrefsType::Text:
        if (!v.is_string()) throw ScenarioError("scenario: prefs: '" + shown + "' holds a text");
        engine::Prefs::SetString(key, v.get<std::string>());
        break;
    }
  }
}

}  // namespace

engine::services::PlatformOptions ScenarioPlatform(const Scenario& scenario) {
  json serviceKeys = json::object();
  // A boolean "ads" is left out here; ApplyScenarioSettings deals with it.
  if (scenario.ads.is_object()) serviceKeys["ads"] = scenario.ads;
  serviceKeys["remote"] = scenario.remote;
  if (!scenario.geo.is_null()) serviceKeys["geo"] = scenario.geo;
  try {
    return engine::services::PlatformOptionsFromScenario(serviceKeys);
  } catch (const engine::services::ServiceConfigError& e) {
    throw ScenarioError(std::string("scenario: ") + e.what());
  }
}

void ApplyScenarioSettings(const Scenario& scenario) {
  engine::random::Seed(scenario.seed);
  // A bad pref throws from here with the keys before it already written.
  WriteInitialPrefs(scenario.prefs);
  // "ads": false is a run without an ad manager: the game's ad manager removes itself.
  engine::automation::SetAdManagerAllowed(!(scenario.ads.is_boolean() && !scenario.ads.get<bool>()));
}

}  // namespace app::sim
