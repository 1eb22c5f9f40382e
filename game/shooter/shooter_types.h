#pragma once

namespace Torvex {

// Registers the shooter's components (PlayerController, BulletController, BulletRotator,
// CameraController, IgnoreSlowMo, CrosshairController and the shooter's and bullet's kill-cam twins)
// for content and scenarios. Safe to call more than once.
void RegisterShooterTypes();

}  // namespace Torvex
