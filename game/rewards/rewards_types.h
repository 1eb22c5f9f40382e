#pragma once
// Registers the gear drop and the gear equip screen for content and scenarios.
namespace Torvex {
void RegisterRewardsTypes();
}  // namespace Torvex
