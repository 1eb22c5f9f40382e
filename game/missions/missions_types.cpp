/*
 * Enters the mission types in the engine's registry, the data objects as records and the manager,
 * row and screen as components.
 */
#include "game/missions/missions_types.h"

#include "engine/core/reflect.h"
#include "game/missions/mission_canvas.h"
#include "game/missions/mission_list_obj.h"
#include "game/missions/mission_manager.h"
#include "game/missions/mission_obj.h"
#include "game/missions/mission_slot.h"

namespace Torvex {

void RegisterMissionsTypes() {
  auto& registry = engine::TypeRegistry::Get();
  // The text is separate from the C++ name, so renaming a class leaves its registered name alone.
  registry.RegisterRecord<MissionObj>("MissionObj");
  registry.RegisterRecord<MissionListObj>("MissionListObj");
  registry.RegisterComponent<MissionManager>("MissionManager");
  registry.RegisterComponent<MissionSlot>("MissionSlot");
  registry.RegisterComponent<MissionCanvas>("MissionCanvas");
}

}  // namespace Torvex
