#pragma once
// Sits on a tutorial text: the text hides itself once the player has gone past the last level scene
// (SaveManager::HighestLevel() greater than the number of scenes in the build minus 1).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Torvex {

class TutorialTextHandler : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<TutorialTextHandler>& t);

 protected:
  void Start() override;
};

}  // namespace Torvex
