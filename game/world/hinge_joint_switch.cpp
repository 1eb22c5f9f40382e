/*
 * Reacts to a collider tagged Bullet by freeing two bodies: the hinged one stops being kinematic,
 * both are woken, then both are boosted. Either reference may be empty and is then skipped.
 */
#include "game/world/hinge_joint_switch.h"

#include "engine/core/game_object.h"
#include "game/shooter/ignore_slow_mo.h"

namespace Torvex {
namespace {

void Boost(const engine::Ref<engine::Rigidbody>& body) {
  if (!body) return;
  // A body without an IgnoreSlowMo component gets no boost.
  if (auto* boost = body->GetComponent<IgnoreSlowMo>()) boost->InvokeIgnoreSlowMo();
}

}  // namespace

void HingeJointSwitch::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Bullet")) return;
  released = true;
  if (hingeJointRb) {
    hingeJointRb->SetKinematic(false);
    hingeJointRb->WakeUp();
  }
  // A sleeping body is not simulated, so the load is woken as well rather than left hanging where
  // it rested.
  if (crateRb) crateRb->WakeUp();
  Boost(hingeJointRb);
  Boost(crateRb);
}

void HingeJointSwitch::Reflect(engine::TypeBuilder<HingeJointSwitch>& t) {
  t.Field("hingeJointRb", &HingeJointSwitch::hingeJointRb)
      .Field("crateRb", &HingeJointSwitch::crateRb)
      .State("released", &HingeJointSwitch::released);
}

}  // namespace Torvex
