#pragma once
// One marker of the level progress row: `fill` shows when its level is done, `current` marks the level
// being played.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class StageIcon : public engine::Component {
 public:
  engine::Ref<engine::GameObject> fill;
  engine::Ref<engine::GameObject> current;

  void SetFill(bool shown);
  void SetCurrent(bool shown);

  static void Reflect(engine::TypeBuilder<StageIcon>& t);
};

}  // namespace Torvex
