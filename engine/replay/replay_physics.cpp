#include "engine/replay/replay_physics.h"

#include <algorithm>

#include "engine/core/game_object.h"

#if TORVEX_REPLAY_WITH_PHYSICS
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#endif

namespace engine {

#if TORVEX_REPLAY_WITH_PHYSICS

namespace {
template <typename T>
void SwitchOff(GameObject& object, std::vector<Ref<Component>>& out, std::vector<T*>& found) {
  found.clear();
  object.GetComponentsInChildren(found);
  for (T* component : found) {
    // A recorded limb is also below its recorded character: one taken out already is switched off,
    // so each is taken out once (without searching the list, which a horde makes long).
    if (!component->isActiveAndEnabled()) continue;
    component->SetEnabled(false);
    out.emplace_back(component);
  }
}
}  // namespace

void ReplayPhysics::Drive(GameObject& object) {
  bodies_.clear();
  object.GetComponents(bodies_);
  for (Rigidbody* body : bodies_) {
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

void ReplayPhysics::TakeOut(GameObject& object) {
  // Bodies first: a body leaving takes its colliders out with it at once, where each collider
  // leaving its body on its own would rebuild the body's shape.
  SwitchOff<Rigidbody>(object, outBodies_, bodies_);
  SwitchOff<Collider>(object, outColliders_, colliders_);
}

void ReplayPhysics::PutBack() {
  // Colliders first: they wait for their bodies (a body switched off still owns them, so none joins
  // the static world), and each body then takes all of its colliders in and builds its shape once.
  for (const Ref<Component>& ref : outColliders_) {
    if (Component* collider = ref.Get()) collider->SetEnabled(true);
  }
  for (const Ref<Component>& ref : outBodies_) {
    if (Component* body = ref.Get()) body->SetEnabled(true);
  }
  outBodies_.clear();
  outColliders_.clear();
}

#else

void ReplayPhysics::Drive(GameObject&) {}
void ReplayPhysics::ReleaseAll() { driven_.clear(); }
void ReplayPhysics::TakeOut(GameObject&) {}
void ReplayPhysics::PutBack() {}

#endif

}  // namespace engine
