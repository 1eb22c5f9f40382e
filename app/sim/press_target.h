#pragma once
// What a scenario's {"press": ...} does: "Type.Operation" calls a bindable operation (or a static
// one) on the first live component of that type; anything else is an object path whose control is
// pressed as a finger would, only if it is shown and interactable.
#include <string>

namespace engine {
class World;
}

namespace app::sim {

enum class PressResult {
  kDone,
  kNotShown,         // the object is missing, hidden or not interactable
  kNoSuchOperation,  // the type has no operation of that name
  kNoLiveInstance,   // no component of that type exists
};

PressResult PressTarget(engine::World& world, const std::string& target);

}  // namespace app::sim
