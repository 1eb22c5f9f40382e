#pragma once
// `torvex autoplay [--levels N] [--human] [--seed N] [--data-dir DIR]`: the autopilot (or, with --human,
// the bot within a person's limits, its chances drawn from the seed) plays N levels in a row from the saved
// progress, pressing through the win screens, and prints one line per level and a summary.
#include <ostream>
#include <string>
#include <vector>

namespace app::sim {

int RunAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app::sim
