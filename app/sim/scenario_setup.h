#pragma once
// What a scenario sets up besides its steps, shared by `torvex sim` and `torvex play --script`: the
// platform services' answers ("ads", "remote", "geo"), the random seed, the player's stored progress
// ("prefs", each key with its declared type) and whether an ad manager exists.
#include "app/sim/scenario.h"
#include "engine/services/platform.h"

namespace app::sim {

// The platform options for the scenario's "ads", "remote" and "geo". Throws ScenarioError.
engine::services::PlatformOptions ScenarioPlatform(const Scenario& scenario);

// Once the world exists, before its first scene loads: seeds the random numbers, writes the initial
// preferences and allows or forbids the ad manager. Throws ScenarioError for a pref of the wrong type.
void ApplyScenarioSettings(const Scenario& scenario);

}  // namespace app::sim
