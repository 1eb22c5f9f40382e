#pragma once
// A level's start screen: shows "Level N" and a button that starts the level.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

namespace Torvex {

class StartCanvas : public engine::Component {
 public:
  engine::Ref<engine::Text> display;  // (level design data)

  // Bound to its button: starts the level and hides the start screen.
  void StartGame();

  static void Reflect(engine::TypeBuilder<StartCanvas>& t);

 protected:
  void Start() override;
};

}  // namespace Torvex
