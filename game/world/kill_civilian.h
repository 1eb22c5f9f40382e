#pragma once
// A hazard zone (an object with a trigger collider) that kills the civilians walking into it,
// throwing them horizontally away from its position.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {
class Collider;
}

namespace Torvex {

class KillCivilian final : public engine::Component {
 public:
  static constexpr float kPushForce = 150;

  static void Reflect(engine::TypeBuilder<KillCivilian>& t);

 protected:
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Torvex
