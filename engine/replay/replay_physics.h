#pragma once
// What the replay asks of the physics layer (nothing, when the build has no physics):
//   - bodies of replayed objects are driven by their transforms while the replay runs, so that the
//     recording, not the simulation, moves them; their colliders keep taking part in trigger contacts;
//   - the jump to the first pose of the replay is not a move: the replayed bullet flying back from
//     where the shot ended to the gun must not touch everything in between. The replayed objects'
//     colliders and bodies take their first poses as if switched off and on again there: their
//     trigger overlaps are forgotten and they are tested where they stand.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Rigidbody;
class World;

class ReplayPhysics {
 public:
  // Every body on `object` itself (not its children: each recorded limb is its own recorded object).
  void Drive(GameObject& object);
  // Gives every still-present body back to the simulation.
  void ReleaseAll();
  std::size_t drivenCount() const { return driven_.size(); }

  // The colliders and bodies on each of `roots` and below jump to their transforms' poses (see above).
  void Jump(World& world, const std::vector<GameObject*>& roots);

 private:
  std::vector<Ref<Component>> driven_;
};

}  // namespace engine
