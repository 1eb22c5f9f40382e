/*
 * Binds each component class for the various kinds of level to a string name, in one flat run of
 * calls on the shared type registry. Nothing is created and no state is kept here, so the registry
 * alone holds the result. It has to run before content that names these components is read.
 */
#include "game/world/level_kinds_types.h"

#include "engine/core/reflect.h"
#include "game/rewards/briefcase.h"
#include "game/rewards/golden_chest_canvas.h"
#include "game/rewards/golden_key_handler.h"
#include "game/shooter/bow_controller.h"
#include "game/shops/golden_gun_canvas.h"
#include "game/world/barrel_controller.h"
#include "game/world/boss_battle_manager.h"
#include "game/world/boss_health.h"
#include "game/world/boss_hit_handler.h"
#include "game/world/breakable_window_controller.h"
#include "game/world/car_controller.h"
#include "game/world/crate_controller.h"
#include "game/world/destroy_helpers.h"
#include "game/world/hinge_joint_switch.h"
#include "game/world/horde_mode_controller.h"
#include "game/world/life_times.h"
#include "game/world/marketing_wall.h"
#include "game/world/points_controller.h"
#include "game/world/prop_motions.h"
#include "game/world/see_through_wall_controller.h"
#include "game/world/switch_destroy_handler.h"
#include "game/world/vip_level.h"

namespace Torvex {

// To add a component, include its header above and add a line here. If the line is forgotten the
// class still compiles, but this function gives it no name.
void RegisterLevelKindsTypes() {
  auto& registry = engine::TypeRegistry::Get();
  // The live class only: BarrelControllerPlayBack is registered by RegisterKillCamTypes, and
  // neither function calls the other, so content that names both needs both to have run. The same
  // holds for the crate and the car.
  registry.RegisterComponent<BarrelController>("BarrelController");
  registry.RegisterComponent<CrateController>("CrateController");
  registry.RegisterComponent<CarController>("CarController");
  registry.RegisterComponent<BreakableWindowController>("BreakableWindowController");
  registry.RegisterComponent<HingeJointSwitch>("HingeJointSwitch");
  registry.RegisterComponent<SwitchDestroyHandler>("SwitchDestroyHandler");
  registry.RegisterComponent<MarketingWall>("MarketingWall");
  registry.RegisterComponent<SeeThroughWallController>("SeeThroughWallController");
  // ColliderLifeTime and LifeTime are separate types with separate names, so each needs its own
  // entry.
  registry.RegisterComponent<ColliderLifeTime>("ColliderLifeTime");
  registry.RegisterComponent<LifeTime>("LifeTime");
  registry.RegisterComponent<DestroyOnShoot>("DestroyOnShoot");
  registry.RegisterComponent<DestroyOnBulletTouch>("DestroyOnBulletTouch");
  registry.RegisterComponent<WindmillController>("WindmillController");
  registry.RegisterComponent<FigureEightMotion>("FigureEightMotion");
  registry.RegisterComponent<PointsController>("PointsController");
  // BossHealthCanvas is not in this list; RegisterKillCamTypes registers it.
  registry.RegisterComponent<BossHealth>("BossHealth");
  registry.RegisterComponent<BossHitHandler>("BossHitHandler");
  registry.RegisterComponent<BossVitalPointHandler>("BossVitalPointHandler");
  registry.RegisterComponent<BossBattleManager>("BossBattleManager");
  registry.RegisterComponent<HordeModeController>("HordeModeController");
  registry.RegisterComponent<GoldenGunCanvas>("GoldenGunCanvas");
  registry.RegisterComponent<BriefcaseHandler>("BriefcaseHandler");
  registry.RegisterComponent<BriefcaseCanvas>("BriefcaseCanvas");
  registry.RegisterComponent<GoldenKeyHandler>("GoldenKeyHandler");
  registry.RegisterComponent<GoldenChestSlot>("GoldenChestSlot");
  registry.RegisterComponent<GoldenChestCanvas>("GoldenChestCanvas");
  registry.RegisterComponent<BowController>("BowController");
  // Not every class has a header named after it, as here, so search for the class name when
  // looking for its declaration.
  registry.RegisterComponent<ArrowController>("ArrowController");
  registry.RegisterComponent<KnifeController>("KnifeController");
  // The string keeps VIP in capitals, as the class does; content has to spell it the same way.
  registry.RegisterComponent<VIPLevelManager>("VIPLevelManager");
  registry.RegisterComponent<VIPCanvas>("VIPCanvas");
  registry.RegisterComponent<VIPEnemyHandler>("VIPEnemyHandler");
}

}  // namespace Torvex
