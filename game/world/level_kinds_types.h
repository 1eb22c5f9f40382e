#pragma once
// Registers the level kinds with the type registry: props and hazards, the boss battle, horde mode and the
// golden gun offer.

namespace Torvex {

void RegisterLevelKindsTypes();

}  // namespace Torvex
