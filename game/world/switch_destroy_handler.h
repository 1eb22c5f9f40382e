#pragma once
// A shootable switch: the player's bullet bursts it once (its effect, its aim marker gone, its mesh
// and collider off). At onPlayBack its twin makes it whole again and bursts it in the kill-cam.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/scene/template.h"

namespace Torvex {

class SwitchDestroyHandler final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::GameObject> crosshair;  // may be absent
  std::shared_ptr<const engine::Template> fx;

  void OnPlayBack();

  static void Reflect(engine::TypeBuilder<SwitchDestroyHandler>& t);

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool playback = false;
  engine::Connections connections_;
};

}  // namespace Torvex
