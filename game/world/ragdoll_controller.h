#pragma once
// Switches a character between animated (the main body and collider carry it, the limbs are
// kinematic and their colliders off) and limp (the limbs are simulated and collide).
//
// Unless `manualSetup`, the parts are collected when the object is created: the own animator and
// body, every body and collider of the object and its descendants (own object first, then
// depth-first), the first of each standing for the body that takes the death push and the main
// collider. Each switch works through the lists last, so a main body or collider that is also in a
// list ends in the state the list gives it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Torvex {

class RagdollController final : public engine::Component {
 public:
  bool manualSetup = false;
  engine::Ref<engine::Animator> anim;
  std::vector<engine::Ref<engine::Rigidbody>> ragdollRbs;
  std::vector<engine::Ref<engine::Collider>> ragdollCols;
  engine::Ref<engine::Rigidbody> mainRb;
  engine::Ref<engine::Rigidbody> mainRagdollRB;  // receives the death impulse
  engine::Ref<engine::Collider> mainCol;

  // Limp: main collider and animator off, main body kinematic without gravity, limbs simulated
  // and colliding.
  void EnableRagdoll();
  // Animated: main collider and animator on, main body simulated with gravity, limbs kinematic and
  // their colliders off.
  void DisableRagdoll();

  static void Reflect(engine::TypeBuilder<RagdollController>& t);

 protected:
  void Awake() override;
};

}  // namespace Torvex
