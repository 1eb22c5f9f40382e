#pragma once
// One entry of the level-select panel: a button whose text is a level number. Pressing it loads
// that level's scene at once.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

namespace Torvex {

class LevelSelectDebug : public engine::Component {
 public:
  // --- run-time state ---
  engine::Ref<engine::Text> textRef;  // the entry's text
  // The build index of level 1; the panel sets it when it creates the entry.
  int firstLevelBuildIndex = 1;

  // Set by the panel as it creates the entry (under the hidden panel, before the entry wakes).
  void SetLevel(int number, int buildIndexOfLevel1);
  // Loads the scene of the level number the entry shows.
  void LoadLevel();

  static void Reflect(engine::TypeBuilder<LevelSelectDebug>& t);

 protected:
  void Awake() override;

 private:
  engine::Text* Label();
};

}  // namespace Torvex
