#pragma once
// A shootable switch's kill-cam twin: the switch is whole again at the start of the replay and bursts
// with its effect when the replayed bullet touches it.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/scene/template.h"

namespace Torvex {

class SwitchPlayBack final : public engine::Component {
 public:
  std::shared_ptr<const engine::Template> fx;  // handed over by SwitchDestroyHandler

  static void Reflect(engine::TypeBuilder<SwitchPlayBack>& t);

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Torvex
