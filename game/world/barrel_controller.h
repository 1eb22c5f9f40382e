#pragma once
// A barrel that blows up when the player's bullet or a golden bullet touches it. The explosion object
// (inactive until then) does the killing; the barrel only shows it at `fxPoint`, hides its model and
// switches its own collider off. Golden bullets count barrels among their targets.
//
//   standing → blown (once) → at onPlayBack: standing again, its twin re-enacts the blast
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace Torvex {

class BarrelController final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::GameObject> explosionFX;  // carries ExplosionController and a trigger collider
  engine::Ref<engine::GameObject> fxPoint;      // where the explosion is shown
  engine::Ref<engine::GameObject> model;        // the barrel's visible model

  // --- run-time state ---
  bool exploded = false;

  void OnPlayBack();

  static void Reflect(engine::TypeBuilder<BarrelController>& t);

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool playback = false;
  engine::Connections connections_;
};

}  // namespace Torvex
