#pragma once
// A switch holding a hanging load: when the player's bullet touches it, the hinged part is let go
// and both it and the load get their boost against slow motion, so the load drops visibly fast. A
// load that is to kill carries a CrateController.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Torvex {

class HingeJointSwitch final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::Rigidbody> hingeJointRb;  // the hinged part, kinematic until released
  engine::Ref<engine::Rigidbody> crateRb;       // the load

  // --- run-time state ---
  bool released = false;

  static void Reflect(engine::TypeBuilder<HingeJointSwitch>& t);

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Torvex
