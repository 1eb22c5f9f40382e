#pragma once
// A crate's kill-cam twin: the falling crate kills the enemies' twins it lands on, pushing them toward
// positive x as in live play.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace Torvex {

class CrateControllerPlayBack final : public engine::Component {
 public:
  float pushbackForce = 0;  // handed over by CrateController

  static void Reflect(engine::TypeBuilder<CrateControllerPlayBack>& t);

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Torvex
