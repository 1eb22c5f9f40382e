#include "game/world/barrel_controller_playback.h"

#include "engine/core/game_object.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "game/shooter/bullet_controller_playback.h"
#include "game/shooter/golden_bullet_controller.h"

namespace Torvex {
namespace {

// The barrel's own mesh: on its object, or else its model below it (never the explosion's).
void HideBarrelMesh(engine::GameObject& barrel, const engine::GameObject* explosion) {
  if (auto* mesh = barrel.GetComponent<engine::MeshRenderer>()) {
    mesh->SetEnabled(false);
    return;
  }
  for (engine::MeshRenderer* mesh : barrel.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    const engine::GameObject& owner = mesh->gameObject();
    const bool partOfExplosion =
        explosion != nullptr && (&owner == explosion || owner.IsDescendantOf(*explosion));
    if (!partOfExplosion) mesh->SetEnabled(false);
  }
}
void SetColliderEnabled(engine::GameObject& object, bool enabled) {
  if (auto* collider = object.GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

}  // namespace

// The barrel stands intact at the start of the replay (the live barrel showed its model and switched
// its collider on at the hand-over); its explosion from the shot must not linger, or it would kill
// the enemies' twins before the replayed bullet reaches the barrel.
void BarrelControllerPlayBack::Start() {
  if (explosionFX) explosionFX->SetActive(false);
}

void BarrelControllerPlayBack::OnTriggerEnter(engine::Collider& other) {
  // The replayed bullet, or a golden bullet fired anew for the replay.
  const engine::GameObject& hitter = other.gameObject();
  if (exploded || (hitter.GetComponent<BulletControllerPlayBack>() == nullptr &&
                   hitter.GetComponent<GoldenBulletController>() == nullptr))
    return;
  exploded = true;
  if (explosionFX) {
    explosionFX->SetActive(true);
    SetColliderEnabled(*explosionFX, true);
    if (auto* particles = explosionFX->GetComponentInChildren<engine::ParticleSystem>(true))
      particles->Restart();
    // Shown again, the explosion sounds by itself; the level is won by now, so it picks its replay clip.
  }
  HideBarrelMesh(gameObject(), explosionFX.Get());
  SetColliderEnabled(gameObject(), false);
}

void BarrelControllerPlayBack::Reflect(engine::TypeBuilder<BarrelControllerPlayBack>& t) {
  t.State("explosionFX", &BarrelControllerPlayBack::explosionFX)
      .State("exploded", &BarrelControllerPlayBack::exploded);
}

}  // namespace Torvex
