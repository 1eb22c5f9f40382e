#pragma once
// The burst where the bullet hits a body: blood when the player has blood on (SaveManager.BloodOn),
// sparks otherwise. Sits on the effect's root; `blood` and `sparks` are the two looks, prepared in the
// template. The one not wanted is switched off before it plays, each time the effect is switched on
// (a pooled burst shown again follows the setting of that moment).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class HitBurst final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::GameObject> blood;
  engine::Ref<engine::GameObject> sparks;

  static void Reflect(engine::TypeBuilder<HitBurst>& t);

 protected:
  void OnEnable() override;
};

}  // namespace Torvex
