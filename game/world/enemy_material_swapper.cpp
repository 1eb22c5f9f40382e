#include "game/world/enemy_material_swapper.h"

#include "engine/core/game_object.h"
#include "game/flow/level_manager.h"
#include "game/world/enemy_controller.h"
#include "game/world/enemy_material_swapper_playback.h"
#include "game/world/world_playback.h"

namespace Torvex {

void EnemyMaterialSwapper::Awake() { enemy = GetComponent<EnemyController>(); }

void EnemyMaterialSwapper::Start() {
  if (renderer) originalMat = renderer->sharedMaterial();
  if (enemy) connections_ += enemy->onDeath.Attach([this] { OnDeath(); });
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
  twin_ = PrepareTwin<EnemyMaterialSwapperPlayback>(gameObject());
  HandOver(*twin_);
}

// At the start, when the looks are known: a horde has a dozen swappers per character, and handing
// their looks over one by one in the kill-cam's first frame was a good part of it.
void EnemyMaterialSwapper::HandOver(EnemyMaterialSwapperPlayback& twin) const {
  twin.renderer = renderer;
  twin.originalMat = originalMat;
  twin.deathMat = deathMaterial;
}

void EnemyMaterialSwapper::OnDeath() {
  if (!renderer) return;
  renderer->SetSharedMaterial(deathMaterial);
  renderer->Flash(kHitFlashSeconds);
}

void EnemyMaterialSwapper::OnPlayBack() {
  auto& twin = TakeTwin(gameObject(), twin_);
  // A twin made now (the prepared one was removed) has not had them.
  if (&twin != twin_.Get()) HandOver(twin);
}

void EnemyMaterialSwapper::Reflect(engine::TypeBuilder<EnemyMaterialSwapper>& t) {
  t.Field("renderer", &EnemyMaterialSwapper::renderer)
      .Field("deathMaterial", &EnemyMaterialSwapper::deathMaterial)
      .State("originalMat", &EnemyMaterialSwapper::originalMat)
      .State("enemy", &EnemyMaterialSwapper::enemy);
}

}  // namespace Torvex
