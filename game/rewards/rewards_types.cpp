/*
 * Adds the gear components to the shared type registry under fixed text names; GearDropCanvas is
 * registered with VideoClaimScreen as a second type argument.
 */
#include "game/rewards/rewards_types.h"

#include "engine/core/reflect.h"
#include "game/rewards/equip_gear_canvas.h"
#include "game/rewards/gear_drop_canvas.h"
#include "game/rewards/gear_drop_handler.h"

namespace Torvex {

void RegisterRewardsTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.RegisterComponent<GearDropHandler>("GearDropHandler");
  registry.RegisterComponent<GearDropCanvas, VideoClaimScreen>("GearDropCanvas");
  registry.RegisterComponent<EquipGearCanvas>("EquipGearCanvas");
}

}  // namespace Torvex
