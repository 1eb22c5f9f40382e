#pragma once

namespace Torvex {

// Registers the result screens (the win screen, the lose screen and the retry button) for content
// and scenarios. Safe to call more than once.
void RegisterResultScreensTypes();

}  // namespace Torvex
