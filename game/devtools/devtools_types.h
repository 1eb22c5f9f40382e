#pragma once

namespace Torvex {

// Installs the developer tools: the autopilot that the headless runner and `torvex autoplay` play
// levels with, and the hidden level-select and mediation debugger panels. Safe to call more than once.
void RegisterDevtoolsTypes();

}  // namespace Torvex
