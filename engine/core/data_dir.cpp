/*
 * Picks the player's data directory and, separately, stores the one in use: resolving does not set
 * it, so DataDir() is an empty path until SetDataDir is called.
 */
#include "engine/core/data_dir.h"

#include <cstdlib>

namespace engine {
namespace {
std::filesystem::path g_dataDir;

std::optional<std::filesystem::path> Env(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so the search goes on.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}
}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& commandLineOverride) {
  if (commandLineOverride) return *commandLineOverride;
  if (auto dir = Env("TORVEX_DATA_DIR")) return *dir;
  if (auto xdg = Env("XDG_DATA_HOME")) return *xdg / "torvex";
  if (auto home = Env("HOME")) return *home / ".local" / "share" / "torvex";
  // Without HOME the result depends on the directory the process runs in.
  return std::filesystem::current_path() / ".torvex";
}

void SetDataDir(std::filesystem::path dir) { g_dataDir = std::move(dir); }
const std::filesystem::path& DataDir() { return g_dataDir; }

}  // namespace engine
