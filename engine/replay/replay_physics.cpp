/*
 * Hands the bodies of replayed objects over to their transforms and takes them back. Drive first
 * calls Find, which searches an object's components again only when some were added since the last
 * look, then switches the bodies it finds and notes them in driven_; ReleaseAll switches back
 * those noted there. Jump goes straight to the world's physics module, if there is one. Without
 * physics in the build the same methods remain but drive nothing, so callers need no condition of
 * their own.
 */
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

namespace {
// Rigidbody is final: a type comparison finds it where a cast through every component would cost more.
bool IsBody(const Component& component) {
  return !component.destroyed() && typeid(component) == typeid(Rigidbody);
}
}  // namespace

bool ReplayPhysics::Find(const GameObject& object, ReplayBodies& bodies) {
  if (bodies.known && bodies.componentsSeen == object.componentsAdded()) return false;
  bodies.known = true;
  bodies.componentsSeen = object.componentsAdded();
  bodies.several = false;
  bodies.body.Reset();
  for (const auto& component : object.components()) {
    if (!IsBody(*component)) continue;
    // A second body settles the matter: the single reference is emptied and the search ends, since
    // Drive then walks the components itself.
    if (bodies.body) {
      bodies.several = true;
      bodies.body.Reset();
      return true;
    }
    bodies.body = component.get();
  }
  return true;
}

bool ReplayPhysics::Drive(GameObject& object, ReplayBodies& bodies) {
  const bool looked = Find(object, bodies);
  auto drive = [&](Component& component) {
    auto& body = static_cast<Rigidbody&>(component);
    // Passing it by also keeps driven_ free of duplicates, and a body switched by other code is
    // not noted, so ReleaseAll leaves it driven.
    if (body.drivenByTransform()) return;  // driven already, since the frame began
    body.SetDrivenByTransform(true);
    driven_.emplace_back(&body);
  };
  if (!bodies.several) {
    // A removed body reads as absent; one being removed is marked destroyed until then.
    if (Component* body = bodies.body.Get(); body != nullptr && !body->destroyed()) drive(*body);
    return looked;
  }
  for (const auto& component : object.components()) {
    if (IsBody(*component)) drive(*component);
  }
  return looked;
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

bool ReplayPhysics::Find(const GameObject&, ReplayBodies&) { return false; }
bool ReplayPhysics::Drive(GameObject&, ReplayBodies&) { return false; }
void ReplayPhysics::ReleaseAll() { driven_.clear(); }
void ReplayPhysics::Jump(World&, const std::vector<GameObject*>&) {}

#endif

}  // namespace engine
