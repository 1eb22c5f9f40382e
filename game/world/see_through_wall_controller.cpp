/*
 * Swaps the material of a set of walls when the level manager raises onPlayBack. The walls keep
 * the new material, as nothing here puts the old one back.
 */
#include "game/world/see_through_wall_controller.h"

#include "engine/core/game_object.h"
#include "engine/media/mesh_renderer.h"
#include "game/flow/level_manager.h"

namespace Torvex {

void SeeThroughWallController::Start() {
  // Without a level manager there is no subscription, and the walls change only through the
  // OnPlayBack operation.
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
}

void SeeThroughWallController::OnPlayBack() {
  for (const auto& wall : walls) {
    // Empty entries are skipped, so the remaining walls still change.
    if (!wall) continue;
    if (auto* mesh = wall->GetComponent<engine::MeshRenderer>()) mesh->SetSharedMaterial(mat);
  }
}

void SeeThroughWallController::Reflect(engine::TypeBuilder<SeeThroughWallController>& t) {
  t.Field("walls", &SeeThroughWallController::walls)
      .Field("mat", &SeeThroughWallController::mat)
      .Operation("OnPlayBack", &SeeThroughWallController::OnPlayBack);
}

}  // namespace Torvex
