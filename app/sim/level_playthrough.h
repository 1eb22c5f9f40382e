#pragma once
// Whether the autopilot can win a level: each level is played in a fresh world (preferences in
// memory, random seed the bot's seed) with a fixed real frame time, the bot's finger on the real input
// path, until the level is won (onWin), lost (onLose) or the time runs out. `torvex validate` plays
// every level of the build list this way, so a level that cannot be won never ships: the perfect
// autopilot must win it, and the human bot (a person's limits) must win at least half of its seeded
// tries.
//
//   load the scene → no LevelManager: not a level, skipped
//                  → no LevelBounds: failed (every level needs bounds that end a missed shot)
//                  → the autopilot plays → won | lost (why) | timed out | failed (content error)
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/automation.h"

namespace app::sim {

// A share of the build list: scenes at positions index−1, index−1+count, … (1-based `index`).
struct BuildListShare {
  int index = 1;
  int count = 1;

  bool Includes(std::size_t position) const {
    return count <= 1 || static_cast<int>(position % static_cast<std::size_t>(count)) == index - 1;
  }
};

struct PlaythroughOptions {
  double frameSeconds = 1.0 / 60.0;
  double timeoutSeconds = 60.0;                     // real game time, from the load
  std::optional<std::filesystem::path> contentDir;  // default: the game's content folder
  engine::automation::AutopilotOptions pilot;       // the perfect autopilot unless `human`
};

// How many seeded tries the human bot gets per level, and the share it must win.
inline constexpr int kHumanTries = 40;
inline constexpr double kHumanWinBar = 0.5;

struct HumanRecord {
  std::string level;
  int tries = 0;
  int won = 0;
  std::string failure;  // a content error or missing bounds that stopped the tries

  double rate() const { return tries > 0 ? static_cast<double>(won) / tries : 0.0; }
  bool clearsBar() const { return failure.empty() && tries > 0 && rate() >= kHumanWinBar; }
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
// Every scene of the build list (or of its `share`) that holds a LevelManager, in build order.
std::vector<LevelPlaythrough> PlayShippedLevels(const PlaythroughOptions& options = {},
                                                const BuildListShare& share = {});

// The human bot plays scene `name` `tries` times, with seeds 1…tries.
HumanRecord PlayAsHuman(const std::string& name, int tries, PlaythroughOptions options = {});

// "Level3: won by the autopilot", "Level3: the autopilot could not win it (lost into an obstacle)".
std::string Describe(const LevelPlaythrough& playthrough);
// "Level3: the human bot won 31 of 40 tries (78%)".
std::string Describe(const HumanRecord& record);

// Plays every shipped level of `contentDir` with the autopilot and then kHumanTries times with the
// human bot, and prints two lines per level to `out`; when some level cannot be won, or the human
// bot wins less than kHumanWinBar of its tries, a summary line to `err`. Returns 0 when every level
// passes both, else 1.
// With a `share`, only the levels of that share of the build list.
int ReportShippedLevels(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err,
                        const BuildListShare& share = {});

}  // namespace app::sim
