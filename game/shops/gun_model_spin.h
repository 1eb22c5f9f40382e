#pragma once
// Turns a gun's display model in the armory slowly about its upright axis, so the player sees the
// whole gun. Real time: the armory is a menu and turns at the same pace whatever the world's speed.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Torvex {

class GunModelSpin final : public engine::Component {
 public:
  float degreesPerSecond = 40;

  static void Reflect(engine::TypeBuilder<GunModelSpin>& t);

 protected:
  void Update() override;
};

}  // namespace Torvex
