/*
 * Resolves a press target in two stages. Dotted text without a slash is tried as a static
 * operation, then as an operation on a live component; text whose owner is no component type falls
 * through to the object lookup.
 */
#include "app/sim/press_target.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/press_control.h"

namespace app::sim {

PressResult PressTarget(engine::World& world, const std::string& target) {
  const std::size_t dot = target.find('.');
  // "Shop.Open" splits at the first dot into "Shop" and "Open", while "Canvas/Play.Button" has a
  // slash and stays a path.
  if (dot != std::string::npos && target.find('/') == std::string::npos) {
    const std::string owner = target.substr(0, dot), operation = target.substr(dot + 1);
    if (const auto* call = engine::TypeRegistry::Get().FindStaticOperation(owner, operation)) {
      (*call)();
      return PressResult::kDone;
    }
    if (const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(owner); type && type->isComponent()) {
      if (!type->FindOperation(operation)) return PressResult::kNoSuchOperation;
      for (engine::Component* c : world.FindAll<engine::Component>(/*includeInactive=*/true)) {
        // IsA also accepts components of derived types; those already marked for destruction are
        // passed over.
        if (c->type() && c->type()->IsA(*type) && !c->destroyPending()) {
          engine::InvokeOperation(*c, operation, nullptr);
          return PressResult::kDone;
        }
      }
      return PressResult::kNoLiveInstance;
    }
  }
  engine::GameObject* control = world.FindObject(target, /*includeInactive=*/true);
  return control && engine::PressControl(*control) ? PressResult::kDone : PressResult::kNotShown;
}

}  // namespace app::sim
