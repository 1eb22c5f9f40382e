/*
 * Turns the level's tutorial panel off and on, by direct call or when one of five level events
 * fires. Hiding keeps the object for a later Show, while CloseCanvas destroys it for good.
 */
#include "game/screens/tutorial_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/level_manager.h"

namespace Torvex {

void TutorialCanvas::Awake() { instance = this; }

void TutorialCanvas::Start() {
  LevelManager* level = LevelManager::instance.Get();
  // Without a level manager no event is attached, and the panel hides only when called directly.
  if (level == nullptr) return;
  for (LevelManager::LevelHandler* event :
       {&level->onBulletShot, &level->onGoldenBulletShot, &level->onAllKill, &level->onWin, &level->onLose}) {
    connections_ += event->Attach([this] { Hide(); });
  }
}

void TutorialCanvas::CloseCanvas() { world().Destroy(gameObject()); }

void TutorialCanvas::Hide() { gameObject().SetActive(false); }

void TutorialCanvas::Show() { gameObject().SetActive(true); }

void TutorialCanvas::HideUnderCoveringScreen() {
  if (TutorialCanvas* panel = instance.Get()) panel->Hide();
}

void TutorialCanvas::Reflect(engine::TypeBuilder<TutorialCanvas>& t) {
  t.Operation("CloseCanvas", &TutorialCanvas::CloseCanvas)
      .Operation("Hide", &TutorialCanvas::Hide)
      .Operation("Show", &TutorialCanvas::Show);
}

}  // namespace Torvex
