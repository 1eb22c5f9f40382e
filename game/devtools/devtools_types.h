#pragma once

namespace Torvex {

// Installs the developer tools: the autopilot that the headless runner and `torvex autoplay` play
// levels with. Safe to call more than once.
void RegisterDevtoolsTypes();

}  // namespace Torvex
