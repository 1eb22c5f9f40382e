#include "app/sim/autoplay.h"

namespace app::sim {

int RunAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  (void)args;
  (void)out;
  err << "torvex autoplay: not available yet\n";
  return 2;
}

}  // namespace app::sim
