#pragma once

namespace Torvex {

// Registers the HUD counters (EnemyCountCanvas, BulletCountCanvas, FPSCanvas) for content and
// scenarios, and the AndroidManager.HapticFeedback static operation. Safe to call more than once.
void RegisterScreensTypes();

}  // namespace Torvex
