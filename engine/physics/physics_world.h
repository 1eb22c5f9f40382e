#pragma once
// The physics of one world: a Bullet dynamics world behind the Rigidbody, Collider and Joint
// components, taking part in the frame as a world module.
//
// The module is added to the world by the first physics component that wakes (PhysicsWorld::Of);
// a front-end may add it up front to fix its place among the modules.
//
// In each frame (see world.h for the whole frame):
//   FrameBegin   the scaled frame time is counted for interpolation.
//   FixedStep    after each fixed step's FixedUpdate calls:
//                  1. transforms moved since the last test are taken over (kinematic bodies,
//                     moved static colliders, dynamic bodies put somewhere by code),
//                  2. Bullet advances one fixed step (the fixed step follows scaled time),
//                  3. dynamic bodies without interpolation write their transforms,
//                  4. trigger contacts are tested and delivered (OnTriggerEnter).
//   InputStage   interpolating bodies write their transforms, blended between the last two steps,
//                so Update, LateUpdate and rendering see the same smooth pose.
//   LateFrame    after LateUpdate: colliders moved by their transforms since the last test (the
//                bullet flying in Update, enemy shots, walkers, replayed objects) are tested along
//                the path they swept, and those contacts are delivered. This runs every frame, also
//                when slow motion leaves frames without a fixed step.
// Contacts are delivered only at those two points, never while Bullet iterates, so handlers may
// remove, disable, hide or create objects; a contact whose collider was disabled or removed by an
// earlier handler of the same delivery is skipped.
//
// Trigger contacts (see collider.h) are tested on the exact solids. A collider moved by its transform
// (or through its kinematic body) is tested along the straight path from where it was at the last
// test; a dynamic body's colliders are tested where the simulation put them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world_module.h"

namespace engine {

class Collider;
class GameObject;
class World;
namespace physics {
class PhysicsScene;
}

inline constexpr int kAllLayers = ~0;

class PhysicsWorld final : public WorldModule {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world's physics, added to it on first use.
  static PhysicsWorld& Of(World& world);

  Vec3 gravity() const;
  void SetGravity(Vec3 gravity);

  // Colliders (triggers included) whose solids meet the sphere, on objects whose layer is in
  // `layerMask` (bit 1 << layer). Transforms moved in this frame before the first query are taken
  // into account.
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask = kAllLayers);
  // The same into `out` (cleared first), without allocating once `out` has grown.
  void OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, int layerMask = kAllLayers);
  // Whether the solid of `collider` meets the sphere, as OverlapSphere would find it (false while it
  // takes no part): for askers that know the few colliders they look for, where hundreds of them
  // searching the broadphase would cost more.
  bool SphereMeets(const Collider& collider, Vec3 centre, float radius);
  // The colliders such queries look among (GetColliders after taking over this frame's moves, as
  // the frame's first query does), into `out` (cleared first).
  void GetQueryColliders(std::vector<Collider*>& out);

  std::size_t bodyCount() const;      // simulated bodies
  std::size_t colliderCount() const;  // colliders taking part
  // Changes whenever a collider joins or leaves (in any world): a list from GetColliders is
  // complete while this stays the same.
  std::uint64_t collidersVersion() const;
  // The colliders taking part (triggers included), into `out` (cleared first): cheaper than
  // looking through every component of the world for them.
  void GetColliders(std::vector<Collider*>& out) const;
  std::size_t linkedJointCount() const;
  std::size_t overlapCount() const;  // trigger overlaps in progress

  // The colliders and bodies on each of `roots` and below take their transforms' poses as they stand
  // now, without sweeping the way there (a replay jumping to its first pose): as if switched off and
  // on again there, their trigger overlaps are forgotten and they are tested afresh where they stand.
  void Jump(const std::vector<GameObject*>& roots);

  // For the physics components.
  physics::PhysicsScene& scene() { return *scene_; }

  void FrameBegin(World& world) override;
  void FixedStep(World& world, float dt) override;
  void InputStage(World& world) override;
  void LateFrame(World& world) override;

 private:
  std::unique_ptr<physics::PhysicsScene> scene_;
};

// PhysicsWorld::Of(world).OverlapSphere(...).
std::vector<Collider*> OverlapSphere(World& world, Vec3 centre, float radius, int layerMask = kAllLayers);

}  // namespace engine
