#pragma once
// The hidden level-select panel: ten quick taps on its button open it. It lists every level of the
// build list (entries numbered from 1, each loading its level), sets the bullet's steering
// sensitivity (SaveManager::DebugSensitivity, which the bullet reads in every level) and can unlock
// every skin. Kept across scene loads; a second copy removes itself.
//
// The build list starts with scenes that are not levels (the loading screen, the start scene): the
// levels are the scenes from `firstLevelScene` on, or, without that scene, all but scene 0.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/scene/template.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/devtools/ten_tap_gesture.h"

namespace Torvex {

class LevelSelectDebuggerController : public engine::Component {
 public:
  static inline engine::Ref<LevelSelectDebuggerController> instance;

  // --- level design data ---
  std::shared_ptr<const engine::Template> levelSelectPrefab;  // one entry: a button with a text
  engine::Ref<engine::GameObject> content;                    // the list the entries go under
  engine::Ref<engine::GameObject> levelSelectContent;         // the panel
  engine::Ref<engine::GameObject> buttonRef;                  // the hidden tap button
  engine::Ref<engine::Slider> sensitivitySlider;
  engine::Ref<engine::Text> sensitivityText;  // the slider's value × 100
  std::string firstLevelScene = "Level1";
  int columns = 5;                      // entries per row
  engine::Vec2 entrySpacing{190, 150};  // from one entry to the next, in reference pixels

  // --- run-time state ---
  int totalLevels = 0;
  int firstLevelBuildIndex = 1;

  // --- bound to the buttons and the slider ---
  void Tap();
  void Close();
  void SetSensitivity();
  void UnlockAllSkins();

  static void Reflect(engine::TypeBuilder<LevelSelectDebuggerController>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Open();
  void ShowSensitivity(float value);

  TenTapGesture gesture_;
};

}  // namespace Torvex
