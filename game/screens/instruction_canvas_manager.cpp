#include "game/screens/instruction_canvas_manager.h"

#include "engine/core/game_object.h"
#include "game/progress/save_manager.h"
#include "game/screens/shown.h"
#include "game/shooter/player_controller.h"

namespace Torvex {

void InstructionCanvasManager::Start() {
  gameStarted = true;
  SetShown(tapToShoot, true);
}

void InstructionCanvasManager::TapToShoot() {
  if (tutShown || !gameStarted) return;
  tutShown = true;
  if (SaveManager::HighestLevel() < 2) {
    StartSequence("TutCo", TutCo());
  } else {
    SetShown(tapToShoot, false);
  }
  if (PlayerController::instance) PlayerController::instance->StartGameShootBullet();
}

engine::Sequence InstructionCanvasManager::TutCo() {
  SetShown(tapToShoot, false);
  SetShown(dragToCurve, true);
  co_await engine::WaitSeconds{kDragHintSeconds};
  SetShown(dragToCurve, false);
}

void InstructionCanvasManager::Reflect(engine::TypeBuilder<InstructionCanvasManager>& t) {
  t.Field("tapToShoot", &InstructionCanvasManager::tapToShoot)
      .Field("dragToCurve", &InstructionCanvasManager::dragToCurve)
      .Field("tutShown", &InstructionCanvasManager::tutShown)
      .Field("gameStarted", &InstructionCanvasManager::gameStarted)
      .Operation("TapToShoot", &InstructionCanvasManager::TapToShoot);
}

}  // namespace Torvex
