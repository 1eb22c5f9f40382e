#pragma once
// The app's first scene: it loads the start scene "GameStart" in the background, then the level the
// player had reached (SaveManager::LevelToLoad(), or "Level1" when that names no level scene of the app),
// and fills a progress bar while it does: 0 → 0.5 during the start scene, 0.5 → 1 during the level.
// Its object (with the root it sits under) keeps itself across both loads and removes itself once the
// level is in place, without a last update of the bar.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"

namespace Torvex {

class LoadingScreen : public engine::Component {
 public:
  static constexpr const char* kStartScene = "GameStart";
  static constexpr const char* kFirstLevel = "Level1";

  engine::Ref<engine::Image> loadingImg;  // filled image: the progress bar (level design data)

  // Whether `name` is a level of the build list: loadable, and neither the app's first scene nor
  // the start scene.
  static bool IsLevelScene(const engine::SceneManager& scenes, const std::string& name);
  // The level scene the loading screen opens: LevelToLoad when it is a level scene, else "Level1".
  static std::string ChooseLevel(const engine::SceneManager& scenes);

  static void Reflect(engine::TypeBuilder<LoadingScreen>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence LoadGame();
  void SetFill(float amount);
};

}  // namespace Torvex
