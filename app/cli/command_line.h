#pragma once
// The one command-line parser of every `torvex` command (CLI11): `--opt value` and `--opt=value`
// alike, `--help` on every command, and one form of error. A command declares its options on a
// CLI::App named "torvex NAME" and hands its words here.
#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app::cli {

inline constexpr int kUsageError = 2;

// Parses `args` (the words after the command's name). Returns nullopt to go on; otherwise the exit
// status to stop with: 0 after `--help` printed `usage` and the options to `out`, 2 after a bad
// command line printed "torvex NAME: PROBLEM" and `usage` to `err`.
std::optional<int> ParseCommandLine(CLI::App& command, const std::string& usage,
                                    const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err);

// `--content DIR` (any command that reads content): the content folder instead of the repository's
// content/ (also settable for every command with the environment variable TORVEX_CONTENT_DIR).
CLI::Option* AddContentOption(CLI::App& command, std::optional<std::string>& dir);

}  // namespace app::cli
