#pragma once
// A crate (often a load hung on a hinge switch) that kills every enemy it lands on, pushing it toward
// positive x whichever side it came from. At onPlayBack its twin takes over the killing.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace Torvex {

class CrateController final : public engine::Component {
 public:
  float pushbackForce = 0;  // level design data

  void OnPlayBack();

  static void Reflect(engine::TypeBuilder<CrateController>& t);

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool playback = false;
  engine::Connections connections_;
};

}  // namespace Torvex
