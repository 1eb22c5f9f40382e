/*
 * Gives a world its physics as one module and passes the calls on to the PhysicsScene it owns,
 * which does the work. Of finds or creates that module, and the stage overrides drive the scene
 * through the frame, reading frame and step lengths from the world's clock where needed. The
 * module keeps no state besides the scene.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/world.h"
#include "engine/physics/physics_scene.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : scene_(std::make_unique<physics::PhysicsScene>(world)) {}

// Defined here, where PhysicsScene is a complete type: the header only declares it, and unique_ptr
// cannot delete an incomplete type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (PhysicsWorld* existing = world.GetModule<PhysicsWorld>()) return *existing;
  // Later calls for the same world get this module back through the lookup above.
  return world.AddModule(std::make_unique<PhysicsWorld>(world));
}

Vec3 PhysicsWorld::gravity() const { return scene_->gravity(); }
void PhysicsWorld::SetGravity(Vec3 gravity) { scene_->SetGravity(gravity); }

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, int layerMask) {
  std::vector<Collider*> out;
  scene_->OverlapSphere(centre, radius, out, layerMask);
  return out;
}

void PhysicsWorld::OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, int layerMask) {
  scene_->OverlapSphere(centre, radius, out, layerMask);
}

bool PhysicsWorld::SphereMeets(const Collider& collider, Vec3 centre, float radius) {
  return scene_->SphereMeets(collider, centre, radius);
}

void PhysicsWorld::GetQueryColliders(std::vector<Collider*>& out) {
  // Moves have to be taken over before the list is made; GetColliders alone lists without this
  // step.
  scene_->SyncForQueries();
  scene_->GetColliders(out);
}

void PhysicsWorld::Jump(const std::vector<GameObject*>& roots) { scene_->Jump(roots); }

std::size_t PhysicsWorld::bodyCount() const { return scene_->bodyCount(); }
std::size_t PhysicsWorld::colliderCount() const { return scene_->colliderCount(); }
std::uint64_t PhysicsWorld::collidersVersion() const { return scene_->collidersVersion(); }
void PhysicsWorld::GetColliders(std::vector<Collider*>& out) const { scene_->GetColliders(out); }
std::size_t PhysicsWorld::linkedJointCount() const { return scene_->linkedJointCount(); }
std::size_t PhysicsWorld::overlapCount() const { return scene_->overlapCount(); }

void PhysicsWorld::FrameBegin(World& world) { scene_->BeginFrame(world.time().deltaTime); }
void PhysicsWorld::FixedStep(World&, float dt) { scene_->FixedStep(dt); }
void PhysicsWorld::InputStage(World& world) { scene_->WriteInterpolated(world.time().fixedDeltaTime); }
void PhysicsWorld::LateFrame(World&) { scene_->LateFrame(); }

// Goes through Of, so a query on a world without physics adds the module.
std::vector<Collider*> OverlapSphere(World& world, Vec3 centre, float radius, int layerMask) {
  return PhysicsWorld::Of(world).OverlapSphere(centre, radius, layerMask);
}

}  // namespace engine
