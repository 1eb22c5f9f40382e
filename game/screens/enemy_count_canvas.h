#pragma once
// The enemy counter at the top of the screen: "killed/total" (3/5), or the kills alone in a horde
// level. The level flow creates it at every level start and refreshes it whenever an enemy registers
// or dies; it also draws itself when it first becomes active.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace engine {
class Text;
}

namespace Torvex {

class EnemyCountCanvas : public engine::Component {
 public:
  engine::Ref<engine::Text> display;  // the counter's text (level design data)

  // Redraws the count from the level flow's registry; without a level flow it keeps its text.
  void UpdateDisplay();

  static void Reflect(engine::TypeBuilder<EnemyCountCanvas>& t);

 protected:
  void Start() override;
};

}  // namespace Torvex
