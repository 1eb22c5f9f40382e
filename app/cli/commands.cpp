/*
 * Forwards each subcommand to the library that does the work and returns its exit status.
 * RunValidate and RunPlay do more: the first registers types and hands the game's own checks to
 * the validator, the second depends on how the program was built.
 */
#include "app/cli/commands.h"

#include "app/cli/prefs_command.h"
#include "app/cli/validate_command.h"
#include "app/runtime/game_runtime.h"
#include "app/sim/autoplay.h"
#include "app/sim/level_links.h"
#include "app/sim/level_playthrough.h"
#include "app/sim/sim_runner.h"
#ifdef TORVEX_HAS_DESKTOP
#include "app/cli/play_command.h"
#endif

namespace app {

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return sim::RunSimCommand(args, out, err);
}

int RunValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Must come before RunValidateCommand, which expects component and record types to be registered
  // already.
  RegisterAllTypes();
  // Content that passes the checks must also be playable: the autopilot has to win every level.
  const LevelPlayer playLevels = [](const std::filesystem::path& dir, const LevelShare& share,
                                    std::ostream& out, std::ostream& err) {
    return sim::ReportShippedLevels(dir, out, err, {share.index, share.count});
  };
  // Both hooks are passed in here, so the validator itself needs no link to the simulation code.
  return RunValidateCommand(args, out, err, playLevels, sim::CheckLevelLinks);
}

int RunPrefs(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunPrefsCommand(args, out, err);
}

int RunPlay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
#ifdef TORVEX_HAS_DESKTOP
  return RunPlayCommand(args, out, err);
#else
  (void)args;
  (void)out;
  err << "torvex play: this build has no desktop window (SDL2 or libepoxy was missing when it was built);\n"
         "run scripts/bootstrap and rebuild, or play headless with 'torvex autoplay'.\n";
  // The same status as a usage error, so a caller sees that nothing was run.
  return 2;
#endif
}

int RunAutoplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return sim::RunAutoplayCommand(args, out, err);
}

}  // namespace app
