#pragma once
// `torvex validate [--no-play] [--share K/N] [DIR]`: checks a content folder (default: the game's content
// folder) — build.json, every scene of the build list, every template and every data asset — and prints every
// error, one per line, to `err`; when all is well, a one-line summary to `out`. Then, unless
// `--no-play` is given, it plays the levels with `playLevels` (the game's autopilot, which the `torvex`
// entry point hands in; this library knows nothing of the game). `--share K/N` plays only the K-th of N
// shares of the build list (scenes K, K+N, K+2N, …), so the levels can be played by N processes at once.
//
// Component and record types must be registered before this runs (the game's type registration,
// which the `torvex` entry point performs first). Exit status: 0 clean, 1 content errors, 2 a usage
// error; with the levels played, 1 also when `playLevels` says so.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Which share of the build list's scenes to play: `index` of `count` (1-based).
struct LevelShare {
  int index = 1;
  int count = 1;
};

// Plays the levels of a content folder that passed the checks; returns 0 when all is well, else 1.
using LevelPlayer = std::function<int(const std::filesystem::path& contentDir, const LevelShare& share,
                                      std::ostream& out, std::ostream& err)>;

// Checks of the game's own rules on a content folder (the levels' links); one error line each.
using ContentRules = std::function<std::vector<std::string>(const std::filesystem::path& contentDir)>;

// `args` are the words after "validate".
int RunValidateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const LevelPlayer& playLevels = {}, const ContentRules& gameRules = {});
