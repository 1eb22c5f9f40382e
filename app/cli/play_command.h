#pragma once
// `torvex play [--data-dir DIR] [--level NAME] [--frames N --screenshot FILE.png [--script S.json]]`
// and `torvex play --check-display`: the game in a window, the mouse as the finger.
#include <ostream>
#include <string>
#include <vector>

namespace app {

int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
