#pragma once
// A billboard that topples when the player's bullet or another falling billboard hits it: its
// laughing face turns surprised, its body starts falling, and it kills the enemies it lands on. A
// falling wall knocks over the next one (tag "MarketingWall"). At onPlayBack its twin takes over.
//
//   standing (kinematic) → hit (falling, once)
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/template.h"

namespace Torvex {

class MarketingWall final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::GameObject> hahaFace;
  engine::Ref<engine::GameObject> wowFace;
  float pushbackForce = 0;
  std::shared_ptr<const engine::Template> hitFX;  // may be absent

  void OnPlayBack();

  static void Reflect(engine::TypeBuilder<MarketingWall>& t);

 protected:
  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<engine::Rigidbody> rb;
  bool hit = false;
  bool playback = false;
  engine::Connections connections_;
};

}  // namespace Torvex
