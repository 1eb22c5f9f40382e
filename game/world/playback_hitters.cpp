/*
 * Answers whether a bullet or an explosion touches a given sphere, from a short list cached per
 * world. AnyWithin asks Gathered for the list, which is rebuilt only when the frame, the collider
 * version or the explosion count has changed.
 */
#include "game/world/playback_hitters.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/world/explosion_controller.h"

namespace Torvex {

// Created on first request and then owned by the world, so callers share one list and must not
// delete it.
PlaybackHitters& PlaybackHitters::Of(engine::World& world) {
  if (auto* existing = world.GetModule<PlaybackHitters>()) return *existing;
  return world.AddModule(std::make_unique<PlaybackHitters>(world));
}

const std::vector<engine::Ref<engine::Collider>>& PlaybackHitters::Gathered() {
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world_);
  const int explosions = ExplosionController::existing();
  // Once a frame (a tag may have been given since), and whenever the physics' colliders changed.
  if (frame_ == world_.time().frameCount && version_ == physics.collidersVersion() &&
      explosions_ == explosions)
    return hitters_;
  // These raw pointers are used only during this pass; what outlives it is kept in hitters_ as
  // Refs.
  physics.GetQueryColliders(all_);
  frame_ = world_.time().frameCount;
  version_ = physics.collidersVersion();
  explosions_ = explosions;
  hitters_.clear();
  for (engine::Collider* collider : all_) {
    const engine::GameObject& object = collider->gameObject();
    // With no explosion in existence the component lookup is skipped, leaving one tag test per
    // collider.
    if (object.CompareTag("Bullet") ||
        (explosions > 0 && object.GetComponent<ExplosionController>() != nullptr))
      hitters_.emplace_back(collider);
  }
  return hitters_;
}

bool PlaybackHitters::AnyWithin(engine::Vec3 centre, float radius) {
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world_);
  for (const engine::Ref<engine::Collider>& ref : Gathered()) {
    // A collider may have gone since the list was gathered, so each Ref is tested before use.
    if (engine::Collider* collider = ref.Get(); collider && physics.SphereMeets(*collider, centre, radius))
      return true;
  }
  return false;
}

}  // namespace Torvex
