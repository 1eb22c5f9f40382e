/*
 * Switches off only the markers' mesh renderers, once on waking: the marker objects stay active,
 * and changing the flag later neither hides nor shows them.
 */
#include "game/world/points_controller.h"

#include "engine/core/game_object.h"
#include "engine/media/mesh_renderer.h"

namespace Torvex {

void PointsController::Awake() {
  if (displayPointsOnPlay) return;
  for (engine::GameObject* child : gameObject().children()) {
    if (auto* mesh = child->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
  }
}

void PointsController::Reflect(engine::TypeBuilder<PointsController>& t) {
  t.Field("displayPointsOnPlay", &PointsController::displayPointsOnPlay);
}

}  // namespace Torvex
