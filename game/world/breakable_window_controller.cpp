/*
 * Swaps the two panes when the level raises onPlayBack, so that the replay starts with whole
 * glass; a pane that is not set is skipped.
 */
#include "game/world/breakable_window_controller.h"

#include "engine/core/game_object.h"
#include "game/flow/level_manager.h"

namespace Torvex {

void BreakableWindowController::Start() {
  // Without a level manager nothing is attached, and the panes swap only if OnPlayBack is called
  // directly.
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
}

void BreakableWindowController::OnPlayBack() {
  if (normalWindow) normalWindow->SetActive(false);
  if (replayWindow) replayWindow->SetActive(true);
}

void BreakableWindowController::Reflect(engine::TypeBuilder<BreakableWindowController>& t) {
  t.Field("normalWindow", &BreakableWindowController::normalWindow)
      .Field("replayWindow", &BreakableWindowController::replayWindow)
      .Operation("OnPlayBack", &BreakableWindowController::OnPlayBack);
}

}  // namespace Torvex
