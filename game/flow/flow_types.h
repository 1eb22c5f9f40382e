#pragma once

namespace Torvex {

// Registers the level flow's component (LevelManager) and the gun category record it reads, for
// content and scenarios. Safe to call more than once.
void RegisterFlowTypes();

}  // namespace Torvex
