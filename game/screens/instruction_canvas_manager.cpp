/*
 * Takes the overlay through its prompt, a single tap and a short hint. Start shows the prompt and
 * lets taps count, TapToShoot accepts the first one and fires, and Update runs the hint's
 * countdown, which idles until that tap sets it.
 */
#include "game/screens/instruction_canvas_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/progress/save_manager.h"
#include "game/screens/shown.h"
#include "game/shooter/player_controller.h"

namespace Torvex {

void InstructionCanvasManager::Start() {
  gameStarted = true;
  SetShown(tapToShoot, true);
}

void InstructionCanvasManager::TapToShoot() {
  // Refuses taps that come before Start as well as any after the first.
  if (tutShown || !gameStarted) return;
  tutShown = true;
  SetShown(tapToShoot, false);
  if (SaveManager::HighestLevel() < 2) {
    SetShown(dragToCurve, true);
    hintSecondsLeft_ = kDragHintSeconds;
  }
  if (PlayerController::instance) PlayerController::instance->StartGameShootBullet();
}

// Counted down here rather than in a sequence: the tap's frame starts nothing that allocates.
void InstructionCanvasManager::Update() {
  if (hintSecondsLeft_ <= 0) return;
  hintSecondsLeft_ -= time().deltaTime;
  // Reached only while the countdown was still above 0, so the hint is hidden once, on the frame
  // that uses up the time.
  if (hintSecondsLeft_ <= 0) SetShown(dragToCurve, false);
}

void InstructionCanvasManager::Reflect(engine::TypeBuilder<InstructionCanvasManager>& t) {
  t.Field("tapToShoot", &InstructionCanvasManager::tapToShoot)
      .Field("dragToCurve", &InstructionCanvasManager::dragToCurve)
      .Field("tutShown", &InstructionCanvasManager::tutShown)
      .Field("gameStarted", &InstructionCanvasManager::gameStarted)
      .Operation("TapToShoot", &InstructionCanvasManager::TapToShoot);
}

}  // namespace Torvex
