#pragma once
// What the replay asks of the physics layer (nothing, when the build has no physics):
//   - bodies of replayed objects are driven by their transforms while the replay runs, so that the
//     recording, not the simulation, moves them; their colliders keep taking part in trigger contacts;
//   - the jump to the first pose of the replay is not a move: the replayed bullet flying back from
//     where the shot ended to the gun must not touch everything in between. The replayed objects'
//     colliders and bodies take their first poses as if switched off and on again there: their
//     trigger overlaps are forgotten and they are tested where they stand.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class World;

// An object's bodies as last looked up, so that a replay does not read every component of every
// replayed object (a character's limb has many) when it begins: looked up again only once
// components were added to the object since (GameObject::componentsAdded).
struct ReplayBodies {
  std::uint32_t componentsSeen = 0;
  bool known = false;
  bool several = false;  // more than one body: they are looked up each time
  Ref<Component> body;   // the one body, when there is exactly one
};

class ReplayPhysics {
 public:
  // Brings `bodies` up to date with `object`: true when that took a new look.
  static bool Find(const GameObject& object, ReplayBodies& bodies);
  // Every body on `object` itself (not its children: each recorded limb is its own recorded object),
  // found through `bodies`, which is brought up to date first: true when that took a new look.
  bool Drive(GameObject& object, ReplayBodies& bodies);
  // Gives every still-present body back to the simulation.
  void ReleaseAll();
  std::size_t drivenCount() const { return driven_.size(); }

  // The colliders and bodies on each of `roots` and below jump to their transforms' poses (see above).
  void Jump(World& world, const std::vector<GameObject*>& roots);

 private:
  std::vector<Ref<Component>> driven_;
};

}  // namespace engine
