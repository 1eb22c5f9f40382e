#pragma once
// What the replay asks of the physics layer (nothing, when the build has no physics):
//   - bodies of replayed objects are driven by their transforms while the replay runs, so that the
//     recording, not the simulation, moves them; their colliders keep taking part in trigger contacts;
//   - the jump to the first pose of the replay is not a move: the replayed bullet flying back from
//     where the shot ended to the gun must not touch everything in between. A collider moved by its
//     transform is tested along the path it swept, so for that jump the replayed objects' colliders
//     and bodies are taken out of the physics world and put back where the replay starts; they
//     re-enter as if just enabled, tested where they stand.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

class ReplayPhysics {
 public:
  // Every body on `object` itself (not its children: each recorded limb is its own recorded object).
  void Drive(GameObject& object);
  // Gives every still-present body back to the simulation.
  void ReleaseAll();
  std::size_t drivenCount() const { return driven_.size(); }

  // The colliders and bodies taking part now on `object` and below it leave the physics world, until
  // PutBack; they keep their enabled switches as they were.
  void TakeOut(GameObject& object);
  void PutBack();

 private:
  std::vector<Ref<Component>> driven_;
  std::vector<Ref<Component>> outBodies_;
  std::vector<Ref<Component>> outColliders_;
  // Scratch of the searches, kept so that a kill-cam start allocates nothing once they have grown.
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
};

}  // namespace engine
