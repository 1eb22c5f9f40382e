#pragma once
// A marketing wall's kill-cam twin: the wall laughs again at the start of the replay, switches to its
// surprised face when the replayed bullet or a falling wall hits it, and kills the enemies' twins it
// falls on.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/scene/template.h"

namespace Torvex {

class MarketingWallPlayback final : public engine::Component {
 public:
  // --- handed over by MarketingWall at onPlayBack ---
  engine::Ref<engine::GameObject> hahaFace;
  engine::Ref<engine::GameObject> wowFace;
  float pushbackForce = 0;
  std::shared_ptr<const engine::Template> hitFX;  // may be absent

  // --- run-time state ---
  bool hit = false;

  static void Reflect(engine::TypeBuilder<MarketingWallPlayback>& t);

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Torvex
