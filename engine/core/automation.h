#pragma once
// What the game tells the engine's tooling (the headless runner, the bots) about itself: the declared
// type of each preference key, and a bot that can play a level. The game installs these at start-up;
// tools work without them, only less precisely.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/prefs_type.h"

namespace engine {

class World;
class Input;

namespace automation {

using PrefsTypeResolver = std::function<std::optional<PrefsType>(std::string_view key)>;
void SetPrefsTypeResolver(PrefsTypeResolver resolver);
std::optional<PrefsType> DeclaredPrefsType(std::string_view key);

// Whether the game may create its ad manager (a headless run can say there is none).
void SetAdManagerAllowed(bool allowed);
bool AdManagerAllowed();

// How the bot plays: with perfect knowledge and timing, or within a person's limits (what is on
// screen, a reaction time, a finger of limited speed that jitters), those drawn from `seed`.
struct AutopilotOptions {
  bool human = false;
  std::uint64_t seed = 1;
};

// Plays the level in progress: called once per frame before the world steps; feeds pointer input.
class Autopilot {
 public:
  virtual ~Autopilot() = default;
  // Returns false once there is nothing left to do (the level has ended).
  virtual bool Drive(World& world, Input& input, float realDeltaSeconds) = 0;
};
using AutopilotFactory = std::function<std::unique_ptr<Autopilot>(const AutopilotOptions&)>;
void SetAutopilotFactory(AutopilotFactory factory);
// nullptr when the game installed none.
std::unique_ptr<Autopilot> MakeAutopilot(const AutopilotOptions& options = {});

}  // namespace automation
}  // namespace engine
