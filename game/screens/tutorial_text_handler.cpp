#include "game/screens/tutorial_text_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/progress/save_manager.h"

namespace Torvex {

void TutorialTextHandler::Start() {
  // Without a scene loader there is no build to compare with: the text stays.
  const auto* scenes = world().GetModule<engine::SceneManager>();
  if (scenes == nullptr) return;
  if (SaveManager::HighestLevel() > scenes->sceneCountInBuildSettings() - 1) gameObject().SetActive(false);
}

void TutorialTextHandler::Reflect(engine::TypeBuilder<TutorialTextHandler>&) {}

}  // namespace Torvex
