#pragma once
// The tutorial panel the level flow creates at every level start. Screens that cover the level (the
// gun armory, the offers, the gear screen) hide and show it through `instance`.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class TutorialCanvas : public engine::Component {
 public:
  static inline engine::Ref<TutorialCanvas> instance;

  // Removes the tutorial panel.
  void CloseCanvas();

  static void Reflect(engine::TypeBuilder<TutorialCanvas>& t);

 protected:
  void Awake() override;
};

}  // namespace Torvex
