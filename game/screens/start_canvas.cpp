/*
 * Writes the saved highest level into the label at Start. The button's press then starts the level
 * through the level manager and deactivates this object, even when there is no manager.
 */
#include "game/screens/start_canvas.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/flow/level_manager.h"
#include "game/progress/save_manager.h"

namespace Torvex {

void StartCanvas::Start() {
  if (display) display->text = "Level " + std::to_string(SaveManager::HighestLevel());
}

void StartCanvas::StartGame() {
  if (LevelManager::instance) LevelManager::instance->StartGame();
  gameObject().SetActive(false);
}

void StartCanvas::Reflect(engine::TypeBuilder<StartCanvas>& t) {
  t.Field("display", &StartCanvas::display).Operation("StartGame", &StartCanvas::StartGame);
}

}  // namespace Torvex
