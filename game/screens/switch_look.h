#pragma once
// How a two-position switch looks: beside a 0…1 slider, it shows the "on" pictures and puts the
// handle on the right when the value is 1, the "off" pictures and the handle on the left otherwise,
// every frame, whoever changed the value (the settings screen, the consent panel).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace Torvex {

class SwitchLook : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::Image> handle;
  std::shared_ptr<const engine::Sprite> onBackground, offBackground, onHandle, offHandle;
  float handleTravel = 40;  // reference pixels from the middle to either side

  static void Reflect(engine::TypeBuilder<SwitchLook>& t);

 protected:
  void LateUpdate() override;
};

}  // namespace Torvex
