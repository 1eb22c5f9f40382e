/*
 * Enters the shooter's components in the engine's type registry, under the names by which they are
 * looked up.
 */
#include "game/shooter/shooter_types.h"

#include "engine/core/reflect.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/bullet_controller_playback.h"
#include "game/shooter/bullet_rotator.h"
#include "game/shooter/camera_controller.h"
#include "game/shooter/camera_shake.h"
#include "game/shooter/crosshair_controller.h"
#include "game/shooter/ignore_slow_mo.h"
#include "game/shooter/kill_cam_director.h"
#include "game/shooter/player_controller.h"
#include "game/shooter/player_controller_playback.h"

namespace Torvex {

void RegisterShooterTypes() {
  auto& registry = engine::TypeRegistry::Get();
  // Each string equals its class name, but it is the string that content depends on, so it has to
  // stay when a class is renamed. A new shooter component needs its own line here.
  registry.RegisterComponent<PlayerController>("PlayerController");
  registry.RegisterComponent<BulletController>("BulletController");
  registry.RegisterComponent<BulletRotator>("BulletRotator");
  registry.RegisterComponent<CameraController>("CameraController");
  registry.RegisterComponent<KillCamDirector>("KillCamDirector");
  registry.RegisterComponent<CameraShake>("CameraShake");
  registry.RegisterComponent<IgnoreSlowMo>("IgnoreSlowMo");
  registry.RegisterComponent<CrosshairController>("CrosshairController");
  // PlayerController prepares and fills this twin in code, yet it is registered like the rest.
  registry.RegisterComponent<PlayerControllerPlayBack>("PlayerControllerPlayBack");
  registry.RegisterComponent<BulletControllerPlayBack>("BulletControllerPlayBack");
}

}  // namespace Torvex
