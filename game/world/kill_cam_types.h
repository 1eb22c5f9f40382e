#pragma once

namespace Torvex {

// Registers the kill-cam twins of the world (and of the shooter and bullet) for content and
// scenarios, with the small live classes they meet (the boss bar, the explosion). Safe to call more
// than once.
void RegisterKillCamTypes();

}  // namespace Torvex
