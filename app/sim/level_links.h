#pragma once
// How the shipped levels lead into each other: every `LevelManager.nextLevel` must name a level
// scene of the build list (a scene with a LevelManager), or the win screen's Next button would lead
// nowhere. `torvex validate` runs this after its own checks.
#include <filesystem>
#include <string>
#include <vector>

namespace app::sim {

// One error line per `nextLevel` that names no level scene ("scenes/Level6.json: object 'Level':
// field 'LevelManager.nextLevel': ..."); empty when every link holds.
std::vector<std::string> CheckLevelLinks(const std::filesystem::path& contentDir);

}  // namespace app::sim
