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
    if (!component->isActiveAndEnabled()) continue;
    // A recorded limb is also below its recorded character: take each out once.
    if (std::any_of(out.begin(), out.end(), [&](const Ref<Component>& r) { return r.Get() == component; }))
      continue;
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
  SwitchOff<Collider>(object, outColliders_, colliders_);
  SwitchOff<Rigidbody>(object, outBodies_, bodies_);
}

void ReplayPhysics::PutBack() {
  // Bodies first, so each collider joins its body at once rather than the static world.
  for (const Ref<Component>& ref : outBodies_) {
    if (Component* body = ref.Get()) body->SetEnabled(true);
  }
  for (const Ref<Component>& ref : outColliders_) {
    if (Component* collider = ref.Get()) collider->SetEnabled(true);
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
