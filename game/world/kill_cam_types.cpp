/*
 * Enters the component types of the kill-cam in the engine's type registry, each under a string
 * equal to its class name. It creates no components and keeps no state of its own, so it has to
 * run before content that names these types is read.
 */
#include "game/world/kill_cam_types.h"

#include "engine/core/reflect.h"
#include "game/shooter/bullet_controller_playback.h"
#include "game/shooter/golden_bullet_controller.h"
#include "game/shooter/player_controller_playback.h"
#include "game/world/barrel_controller_playback.h"
#include "game/world/boss_health_canvas.h"
#include "game/world/boss_health_playback.h"
#include "game/world/car_controller_playback.h"
#include "game/world/civilian_controller_playback.h"
#include "game/world/crate_controller_playback.h"
#include "game/world/destroy_on_playback.h"
#include "game/world/enemy_bullet_controller_playback.h"
#include "game/world/enemy_controller_playback.h"
#include "game/world/enemy_material_swapper_playback.h"
#include "game/world/explosion_controller.h"
#include "game/world/marketing_wall_playback.h"
#include "game/world/switch_playback.h"

namespace Torvex {

// The calls do not use one another's results, so their order carries no meaning here. A new twin
// needs its header included above and one line below.
void RegisterKillCamTypes() {
  // Held by reference, so that the entries land in the shared registry and not in a copy.
  auto& registry = engine::TypeRegistry::Get();
  // The compiler checks the class but not the string: a misspelt name still builds and shows up
  // only when something looks it up. Some classes end in PlayBack and others in Playback, so copy
  // the capitals of the class itself.
  registry.RegisterComponent<PlayerControllerPlayBack>("PlayerControllerPlayBack");
  registry.RegisterComponent<BulletControllerPlayBack>("BulletControllerPlayBack");
  registry.RegisterComponent<EnemyControllerPlayBack>("EnemyControllerPlayBack");
  registry.RegisterComponent<EnemyMaterialSwapperPlayback>("EnemyMaterialSwapperPlayback");
  registry.RegisterComponent<CivilianControllerPlayback>("CivilianControllerPlayback");
  registry.RegisterComponent<EnemyBulletControllerPlayback>("EnemyBulletControllerPlayback");
  registry.RegisterComponent<BarrelControllerPlayBack>("BarrelControllerPlayBack");
  registry.RegisterComponent<CrateControllerPlayBack>("CrateControllerPlayBack");
  registry.RegisterComponent<CarControllerPlayBack>("CarControllerPlayBack");
  registry.RegisterComponent<SwitchPlayBack>("SwitchPlayBack");
  registry.RegisterComponent<MarketingWallPlayback>("MarketingWallPlayback");
  registry.RegisterComponent<BossHealthPlayback>("BossHealthPlayback");
  registry.RegisterComponent<DestroyOnPlayback>("DestroyOnPlayback");
  // The live classes the twins meet, until the props, the golden gun and the boss battle come.
  registry.RegisterComponent<BossHealthCanvas>("BossHealthCanvas");
  registry.RegisterComponent<ExplosionController>("ExplosionController");
  registry.RegisterComponent<GoldenBulletController>("GoldenBulletController");
}

}  // namespace Torvex
