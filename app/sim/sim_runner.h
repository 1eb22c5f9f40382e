#pragma once
// `torvex sim SCENARIO.json [--trace FILE] [--data-dir DIR]`: runs a scenario headless and writes its
// trace (docs/sim.md). Returns the exit status: 0 ran to the end, 1 an expectation failed or a wait
// timed out, 2 a bad scenario or bad content.
#include <ostream>
#include <string>
#include <vector>

namespace app::sim {

int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app::sim
