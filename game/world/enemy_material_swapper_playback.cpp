/*
 * Replays the change of material: Start puts the original look back, then Update looks each frame
 * for a hitter within kHitRadius and swaps to deathMat once. The hit flag ends the search, so the
 * flash cannot start again.
 */
#include "game/world/enemy_material_swapper_playback.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/world/enemy_material_swapper.h"
#include "game/world/playback_hitters.h"

namespace Torvex {

void EnemyMaterialSwapperPlayback::Start() {
  if (renderer) renderer->SetSharedMaterial(originalMat);
}

void EnemyMaterialSwapperPlayback::Update() {
  if (hit) return;
  if (!PlaybackHitters::Of(world()).AnyWithin(transform().position(), kHitRadius)) return;
  // Set even when the renderer is absent, so the search still ends at the first find.
  hit = true;
  if (renderer) {
    renderer->SetSharedMaterial(deathMat);
    renderer->Flash(kHitFlashSeconds);
  }
}

void EnemyMaterialSwapperPlayback::Reflect(engine::TypeBuilder<EnemyMaterialSwapperPlayback>& t) {
  t.State("originalMat", &EnemyMaterialSwapperPlayback::originalMat)
      .State("deathMat", &EnemyMaterialSwapperPlayback::deathMat)
      .State("renderer", &EnemyMaterialSwapperPlayback::renderer)
      .State("hit", &EnemyMaterialSwapperPlayback::hit);
}

}  // namespace Torvex
