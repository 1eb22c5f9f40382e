#pragma once

namespace Torvex {

// Registers the missions (the manager, the mission screen and its rows, the mission records) for
// content and scenarios. Safe to call more than once.
void RegisterMissionsTypes();

}  // namespace Torvex
