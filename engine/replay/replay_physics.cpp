#include "engine/replay/replay_physics.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/game_object.h"

#if TORVEX_REPLAY_WITH_PHYSICS
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#endif

namespace engine {

#if TORVEX_REPLAY_WITH_PHYSICS

void ReplayPhysics::Drive(GameObject& object) {
  // Rigidbody is final: a type comparison finds it where a cast through every component (a limb has
  // many) was most of a kill-cam start.
  for (const auto& component : object.components()) {
    if (component->destroyed() || typeid(*component) != typeid(Rigidbody)) continue;
    auto* body = static_cast<Rigidbody*>(component.get());
    body->SetDrivenByTransform(true);
    driven_.emplace_back(body);
  }
}

void ReplayPhysics::ReleaseAll() {
  for (const Ref<Component>& ref : driven_) {
    if (auto* body = static_cast<Rigidbody*>(ref.Get())) body->SetDrivenByTransform(false);
  }
  driven_.clear();
}

void ReplayPhysics::Jump(World& world, const std::vector<GameObject*>& roots) {
  if (auto* physics = world.GetModule<PhysicsWorld>()) physics->Jump(roots);
}

#else

void ReplayPhysics::Drive(GameObject&) {}
void ReplayPhysics::ReleaseAll() { driven_.clear(); }
void ReplayPhysics::Jump(World&, const std::vector<GameObject*>&) {}

#endif

}  // namespace engine
