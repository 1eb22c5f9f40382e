#pragma once
// Whether the autopilot can win a level: each level is played in a fresh world (preferences in
// memory, random seed 1) with a fixed real frame time, the bot's finger on the real input path, until
// the level is won (onWin), lost (onLose) or the time runs out. `torvex validate` plays every level of
// the build list this way, so a level that cannot be won never ships.
//
//   load the scene → no LevelManager: not a level, skipped
//                  → the autopilot plays → won | lost (why) | timed out | failed (content error)
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::sim {

struct PlaythroughOptions {
  double frameSeconds = 1.0 / 60.0;
  double timeoutSeconds = 60.0;                     // real game time, from the load
  std::optional<std::filesystem::path> contentDir;  // default: the game's content folder
};

struct LevelPlaythrough {
  enum class Outcome { Won, Lost, TimedOut, Failed };

  std::string level;
  Outcome outcome = Outcome::Failed;
  // Why a level was not won: "lost into an obstacle", "lost by killing a civilian", "timed out after
  // 60 s", "the autopilot is missing", or the content error that stopped it.
  std::string reason;
  double seconds = 0;  // real game time played

  bool won() const { return outcome == Outcome::Won; }
};

// Plays scene `name` of the build list; nothing when that scene holds no LevelManager.
std::optional<LevelPlaythrough> PlayBuildListScene(const std::string& name,
                                                   const PlaythroughOptions& options = {});
// Plays a scene given as JSON (a fixture), loaded as if it stood last in the build list.
std::optional<LevelPlaythrough> PlayInlineScene(const nlohmann::json& scene,
                                                const PlaythroughOptions& options = {});
// Every scene of the build list that holds a LevelManager, in build order.
std::vector<LevelPlaythrough> PlayShippedLevels(const PlaythroughOptions& options = {});

// "Level3: won by the autopilot", "Level3: the autopilot could not win it (lost into an obstacle)".
std::string Describe(const LevelPlaythrough& playthrough);

// Plays every shipped level of `contentDir` and prints one line per level to `out`; when some level
// cannot be won, a summary line to `err`. Returns 0 when the autopilot won every level, else 1.
int ReportShippedLevels(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);

}  // namespace app::sim
