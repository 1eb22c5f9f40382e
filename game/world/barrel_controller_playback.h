#pragma once
// A barrel's kill-cam twin: the barrel stands intact at the start of the replay and blows up again
// when the replayed bullet reaches it; its explosion then kills the enemies' twins (the explosion's
// own handler turns to them while the replay runs) and plays the replay explosion sound.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace Torvex {

class BarrelControllerPlayBack final : public engine::Component {
 public:
  // --- handed over by BarrelController at onPlayBack ---
  engine::Ref<engine::GameObject> explosionFX;  // the barrel's explosion object

  // --- run-time state ---
  bool exploded = false;

  static void Reflect(engine::TypeBuilder<BarrelControllerPlayBack>& t);

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Torvex
