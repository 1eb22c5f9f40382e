#include "game/world/enemy_material_swapper_playback.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/world/enemy_material_swapper.h"
#include "game/world/explosion_controller.h"

namespace Torvex {

void EnemyMaterialSwapperPlayback::Start() {
  if (renderer) renderer->SetSharedMaterial(originalMat);
}

void EnemyMaterialSwapperPlayback::Update() {
  if (hit) return;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world());
  std::vector<engine::Collider*>& nearby = physics.sharedQueryList();
  physics.OverlapSphere(transform().position(), kHitRadius, nearby);
  const bool explosions = ExplosionController::existing() > 0;
  for (engine::Collider* collider : nearby) {
    engine::GameObject& other = collider->gameObject();
    if (other.CompareTag("Bullet") || (explosions && other.GetComponent<ExplosionController>() != nullptr)) {
      hit = true;
      if (renderer) {
        renderer->SetSharedMaterial(deathMat);
        renderer->Flash(kHitFlashSeconds);
      }
      return;
    }
  }
}

void EnemyMaterialSwapperPlayback::Reflect(engine::TypeBuilder<EnemyMaterialSwapperPlayback>& t) {
  t.State("originalMat", &EnemyMaterialSwapperPlayback::originalMat)
      .State("deathMat", &EnemyMaterialSwapperPlayback::deathMat)
      .State("renderer", &EnemyMaterialSwapperPlayback::renderer)
      .State("hit", &EnemyMaterialSwapperPlayback::hit);
}

}  // namespace Torvex
