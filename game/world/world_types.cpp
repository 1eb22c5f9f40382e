/*
 * Enters the level's live types in the engine's type registry: one record, then the components
 * that make up walking, characters, shots and level limits. Each class is paired with a text name
 * equal to its class name. It belongs before any use of the registry that looks these types up.
 */
#include "game/world/world_types.h"

#include "engine/core/reflect.h"
#include "game/world/civilian_controller.h"
#include "game/world/destroy_bullet_tag.h"
#include "game/world/enemy_bullet_controller.h"
#include "game/world/enemy_controller.h"
#include "game/world/enemy_material_swapper.h"
#include "game/world/hit_burst.h"
#include "game/world/kill_civilian.h"
#include "game/world/kill_popup.h"
#include "game/world/level_bounds.h"
#include "game/world/movement.h"
#include "game/world/movement_settings.h"
#include "game/world/pathing.h"
#include "game/world/ragdoll_controller.h"

namespace Torvex {

void RegisterWorldTypes() {
  // Bound by reference, so the entries go into the shared registry and not into a copy.
  auto& registry = engine::TypeRegistry::Get();
  // The record first: the controllers' fields embed it.
  registry.RegisterRecord<MovementSettings>("MovementSettings");
  // A new live component needs its include above and a line here; a record it embeds goes before
  // it.
  registry.RegisterComponent<Pathing>("Pathing");
  registry.RegisterComponent<HitBurst>("HitBurst");
  registry.RegisterComponent<Movement>("Movement");
  registry.RegisterComponent<RagdollController>("RagdollController");
  registry.RegisterComponent<EnemyController>("EnemyController");
  registry.RegisterComponent<EnemyMaterialSwapper>("EnemyMaterialSwapper");
  registry.RegisterComponent<EnemyBulletController>("EnemyBulletController");
  registry.RegisterComponent<CivilianController>("CivilianController");
  registry.RegisterComponent<KillCivilian>("KillCivilian");
  registry.RegisterComponent<DestroyBulletTag>("DestroyBulletTag");
  registry.RegisterComponent<LevelBounds>("LevelBounds");
  registry.RegisterComponent<KillPopup>("KillPopup");
}

}  // namespace Torvex
