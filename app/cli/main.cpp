// torvex: the game's command line.
//   torvex play [--data-dir DIR] [--level NAME] [--frames N --screenshot FILE.png [--script S.json]]
//   torvex autoplay [--levels N] [--data-dir DIR]
//   torvex sim SCENARIO.json [--trace FILE] [--data-dir DIR]
//   torvex validate [--no-play] [DIR]
//   torvex prefs dump | get KEY | set KEY int|float|text VALUE | reset   [--data-dir DIR]
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/commands.h"

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: torvex COMMAND [ARGS]\n"
         "  play        the game in a window (the mouse is the finger)\n"
         "  autoplay    headless: the autopilot plays levels from the saved progress\n"
         "  sim         run a scenario headless and print its trace\n"
         "  validate    check every scene, template and data asset; the autopilot plays every level\n"
         "  prefs       look into or change the saved preferences\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(std::cerr);
    return 2;
  }
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "sim") return app::RunSim(args, std::cout, std::cerr);
  if (command == "validate") return app::RunValidate(args, std::cout, std::cerr);
  if (command == "prefs") return app::RunPrefs(args, std::cout, std::cerr);
  if (command == "play") return app::RunPlay(args, std::cout, std::cerr);
  if (command == "autoplay") return app::RunAutoplay(args, std::cout, std::cerr);
  if (command == "--help" || command == "-h" || command == "help") {
    PrintUsage(std::cout);
    return 0;
  }
  std::cerr << "torvex: unknown command '" << command << "'\n";
  PrintUsage(std::cerr);
  return 2;
}
