#pragma once
// Everything a front-end needs to run Torvex: the engine's and the game's types registered, the
// preferences store and platform services installed, and a world with its modules in frame order.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/platform.h"

namespace engine {
class World;
}

namespace app {

// Registers every engine and game type, resource loader and tooling hook. Idempotent.
void RegisterAllTypes();

// How the player's profile opened: whether progress is saved, and what to tell the player.
struct ProfileStatus {
  bool saving = true;          // false: this session's progress is kept in memory only
  bool heldElsewhere = false;  // another Torvex process holds the profile
  // Short lines for the player ("Your saved progress was damaged and has been set aside",
  // "Progress cannot be saved: ..."), in the order they happened; empty when all is well.
  std::vector<std::string> notices;
};

struct RuntimeOptions {
  // The profile lives here (SQLite store, analytics file). Without it, preferences stay in memory.
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> contentDir;  // default: the repository's content/
  engine::services::PlatformOptions platform;
  // Open addresses with the desktop's opener and ask the real geolocation service; headless runs
  // answer the region lookup with a network error unless `platform.geo` gives an answer.
  bool desktopServices = false;
  // Filled in by CreateGameWorld when given: how the profile opened.
  ProfileStatus* profileStatus = nullptr;
};

// Puts each notice on `err` (prefixed with `who`) and into the log (a trace `log` line when a sink
// is installed).
void ReportProfileNotices(const ProfileStatus& status, const std::string& who, std::ostream& err);

// Installs the store and the platform services (their settings from content/settings/services.json,
// then DataDir()/services.json, then the environment), then builds the world. Modules, in frame order:
// input, UI events, platform services, physics, the replay recorder, scenes.
std::unique_ptr<engine::World> CreateGameWorld(const RuntimeOptions& options);

}  // namespace app
