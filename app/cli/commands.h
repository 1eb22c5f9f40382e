#pragma once
// The subcommands of `torvex`, each returning its exit status.
#include <ostream>
#include <string>
#include <vector>

namespace app {

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPrefs(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPlay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunAutoplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
