#pragma once

namespace Torvex {

// Registers the app start-up components for content and scenarios: LoadingScreen, LevelMusic and
// GameManager with its developer resets (and the GameManager.firstOpen static). Safe to call more
// than once.
void RegisterStartupTypes();

}  // namespace Torvex
