/*
 * Builds and runs the level-select panel. Awake settles which copy stays and works out the level
 * range from the build list; Start then relies on that range to create one entry per level. Ten
 * taps swap the button for the panel, and Close swaps them back. The slider's value travels
 * through SaveManager, so the panel holds no sensitivity of its own.
 */
#include "game/devtools/level_select_debugger_controller.h"

#include <cmath>
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/devtools/kept_panel.h"
#include "game/devtools/level_select_debug.h"
#include "game/flow/game_manager.h"
#include "game/progress/save_manager.h"
#include "game/screens/shown.h"

namespace Torvex {

void LevelSelectDebuggerController::Awake() {
  // A second copy stops here with totalLevels still 0, so it would create no entries even if its
  // Start ran.
  if (!KeepOnlyOne(instance, *this)) return;
  const auto* scenes = world().GetModule<engine::SceneManager>();
  if (scenes == nullptr) return;
  const int sceneCount = scenes->sceneCountInBuildSettings();
  firstLevelBuildIndex = scenes->BuildIndexOf(firstLevelScene).value_or(1);
  // With 12 scenes and the first level at index 2 there are 10 levels. A first index at or past
  // the end gives 0, not a negative count.
  totalLevels = sceneCount > firstLevelBuildIndex ? sceneCount - firstLevelBuildIndex : 0;
}

void LevelSelectDebuggerController::Start() {
  if (!levelSelectPrefab || !content) return;
  // Guards the division and remainder below against a column count of zero or less.
  const int perRow = columns > 0 ? columns : 1;
  for (int i = 1; i <= totalLevels; ++i) {
    engine::GameObject* entry = nullptr;
    try {
      entry = &engine::Instantiate(world(), *levelSelectPrefab, content.Get());
    } catch (const engine::ContentError& e) {
      engine::log::Error("Level select: cannot create an entry from '" + levelSelectPrefab->path +
                         "': " + e.what());
      // Gives up on the whole list, since each further entry would come from the same template;
      // entries already made stay.
      return;
    }
    // The entry gets the same base index that the count was made with, so entry i loads scene
    // firstLevelBuildIndex + i - 1.
    if (auto* level = entry->GetComponent<LevelSelectDebug>()) level->SetLevel(i, firstLevelBuildIndex);
    if (auto* rect = entry->GetComponent<engine::RectTransform>()) {
      const int row = (i - 1) / perRow;
      const int column = (i - 1) % perRow;
      // Centres each row on x = 0 and stacks rows downwards. With 5 columns 190 apart, the columns
      // sit at -380, -190, 0, 190 and 380; entry 6 starts the second row at y = -150.
      rect->anchoredPosition = {
          (static_cast<float>(column) - static_cast<float>(perRow - 1) / 2) * entrySpacing.x,
          -static_cast<float>(row) * entrySpacing.y};
    }
  }
}

void LevelSelectDebuggerController::Tap() {
  if (gesture_.Tap(*this)) Open();
}

void LevelSelectDebuggerController::Open() {
  SetShown(levelSelectContent, true);
  SetShown(buttonRef, false);
  const float sensitivity = SaveManager::DebugSensitivity();
  // Without notifying: opening the panel writes nothing.
  if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(sensitivity);
  // Shows what the slider holds after being set, so text and handle agree; without a slider the
  // stored value is shown.
  ShowSensitivity(sensitivitySlider ? sensitivitySlider->value() : sensitivity);
}

void LevelSelectDebuggerController::Close() {
  SetShown(levelSelectContent, false);
  SetShown(buttonRef, true);
}

void LevelSelectDebuggerController::SetSensitivity() {
  if (!sensitivitySlider) return;
  const float value = sensitivitySlider->value();
  SaveManager::SetDebugSensitivity(value);
  ShowSensitivity(value);
}

void LevelSelectDebuggerController::ShowSensitivity(float value) {
  // Floored, so three quarters and a little more shows 75.
  if (sensitivityText) sensitivityText->text = std::to_string(static_cast<int>(std::floor(value * 100)));
}

void LevelSelectDebuggerController::UnlockAllSkins() {
  // The instance is absent until a GameManager has woken, as when a level is started without the
  // start scene; the button then only logs.
  if (GameManager* game = GameManager::instance.Get()) {
    game->UnlockAllSkins();
  } else {
    engine::log::Warning("Level select: no game manager to unlock the skins");
  }
}

void LevelSelectDebuggerController::Reflect(engine::TypeBuilder<LevelSelectDebuggerController>& t) {
  // Open is not among the operations, so through this table the panel is reached only by
  // completing the taps.
  t.Field("levelSelectPrefab", &LevelSelectDebuggerController::levelSelectPrefab)
      .Field("content", &LevelSelectDebuggerController::content)
      .Field("levelSelectContent", &LevelSelectDebuggerController::levelSelectContent)
      .Field("buttonRef", &LevelSelectDebuggerController::buttonRef)
      .Field("sensitivitySlider", &LevelSelectDebuggerController::sensitivitySlider)
      .Field("sensitivityText", &LevelSelectDebuggerController::sensitivityText)
      .Field("firstLevelScene", &LevelSelectDebuggerController::firstLevelScene)
      .Field("columns", &LevelSelectDebuggerController::columns)
      .Field("entrySpacing", &LevelSelectDebuggerController::entrySpacing)
      .State("totalLevels", &LevelSelectDebuggerController::totalLevels)
      .State("firstLevelBuildIndex", &LevelSelectDebuggerController::firstLevelBuildIndex)
      .Property("tapCount", [](const LevelSelectDebuggerController& c) { return c.gesture_.tapCount; })
      .Operation("Tap", &LevelSelectDebuggerController::Tap)
      .Operation("Close", &LevelSelectDebuggerController::Close)
      .Operation("SetSensitivity", &LevelSelectDebuggerController::SetSensitivity)
      .Operation("UnlockAllSkins", &LevelSelectDebuggerController::UnlockAllSkins);
}

}  // namespace Torvex
