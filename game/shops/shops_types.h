#pragma once
// Registers the armory, shops, item data, perks and look types for content and scenarios.
namespace Torvex {
void RegisterShopsTypes();
}  // namespace Torvex
