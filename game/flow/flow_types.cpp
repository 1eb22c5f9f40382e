#include "game/flow/flow_types.h"

#include "engine/core/reflect.h"
#include "game/flow/level_manager.h"
#include "game/shops/gun_category_obj.h"

namespace Torvex {

void RegisterFlowTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.RegisterComponent<LevelManager>("LevelManager");
  // The level flow reads the unlock level of the gun categories its levels name.
  registry.RegisterRecord<GunItemObj>("GunItemObj");
  registry.RegisterRecord<GunCategoryObj>("GunCategoryObj");
}

}  // namespace Torvex
