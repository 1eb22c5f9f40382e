#pragma once
// A hidden button that opens the ad service's mediation debugger after ten quick taps. Kept across
// scene loads; a second copy removes itself.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "game/devtools/ten_tap_gesture.h"

namespace Torvex {

class MediatorDebugController : public engine::Component {
 public:
  static inline engine::Ref<MediatorDebugController> instance;

  // Bound to the hidden button.
  void Tap();

  static void Reflect(engine::TypeBuilder<MediatorDebugController>& t);

 protected:
  void Awake() override;

 private:
  TenTapGesture gesture_;
};

}  // namespace Torvex
