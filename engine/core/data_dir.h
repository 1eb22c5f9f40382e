#pragma once
// Where the player's data lives: --data-dir, else $TORVEX_DATA_DIR, else $XDG_DATA_HOME/torvex,
// else ~/.local/share/torvex.
#include <filesystem>
#include <optional>

namespace engine {

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& commandLineOverride);

// The directory chosen at start-up (set once by the front-end; tests set a temporary one).
void SetDataDir(std::filesystem::path dir);
const std::filesystem::path& DataDir();

}  // namespace engine
