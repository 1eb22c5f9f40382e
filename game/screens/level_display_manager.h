#pragma once
// The level progress display at the top of the screen before the shot: "Level N", a row of 20 stage
// markers for the current group of 20 levels (done, current, to come), and the pictures of the
// current world and the next one. A world spans 20 levels; after the last world the first comes
// again. The level flow creates it at every level start; a shot (normal or golden) hides it for the
// rest of the level.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/screens/stage_icon.h"

namespace Torvex {

class LevelDisplayManager : public engine::Component {
 public:
  static constexpr int kLevelsPerGroup = 20;  // markers in a row, and levels in a world
  static constexpr float kBlinkSeconds = 0.12f;
  static constexpr int kBlinks = 5;

  // --- level design data ---
  engine::Ref<engine::GameObject> content;  // the whole display
  engine::Ref<engine::Text> levelDisplay;
  std::vector<engine::Ref<StageIcon>> stageIcons;  // left to right
  engine::Ref<engine::Image> currentWorld;
  engine::Ref<engine::Image> nextWorld;
  std::vector<std::shared_ptr<const engine::Sprite>> worldSprites;  // in world order

  // --- run-time state ---
  int currentLevelIndex = 0;  // position of the level being played in its group, 0–19

  // Sets the text and the markers, then the world pictures.
  void InitializeDisplay();
  void SetWorldIcon();
  void HideDisplay();
  void ShowDisplay();
  // Blinks the current marker and then fills it (1.2 s at normal speed).
  void FillCurrentLevelIcon();

  // The world (0-based) a level belongs to, with `worldCount` worlds repeating.
  static int WorldOf(int level, int worldCount);
  // The position of a level in its group of 20.
  static int GroupIndexOf(int level);

  static void Reflect(engine::TypeBuilder<LevelDisplayManager>& t);

 protected:
  void Start() override;

 private:
  engine::Sequence FillCo();

  engine::Connections connections_;
};

}  // namespace Torvex
