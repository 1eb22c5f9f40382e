#pragma once
// Everything a front-end needs to run Torvex: the engine's and the game's types registered, the
// preferences store and platform services installed, and a world with its modules in frame order.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/services/platform.h"

namespace engine {
class World;
}

namespace app {

// Registers every engine and game type, resource loader and tooling hook. Idempotent.
void RegisterAllTypes();

struct RuntimeOptions {
  // The profile lives here (SQLite store, analytics file). Without it, preferences stay in memory.
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> contentDir;  // default: the repository's content/
  engine::services::PlatformOptions platform;
  // Open addresses with the desktop's opener and ask the real geolocation service; headless runs
  // answer the region lookup with a network error unless `platform.geo` gives an answer.
  bool desktopServices = false;
};

// Installs the store and the platform services (their settings from content/settings/services.json,
// then DataDir()/services.json, then the environment), then builds the world. Modules, in frame order:
// input, UI events, platform services, physics, the replay recorder, scenes.
std::unique_ptr<engine::World> CreateGameWorld(const RuntimeOptions& options);

}  // namespace app
