/*
 * Blows the barrel up once in live play, then hands it over to its kill-cam twin. A touch by
 * either bullet type sets `exploded`, shows the explosion object and takes away the barrel's model
 * and collider. The level's onPlayBack brings both back and adds the twin, after which `playback`
 * makes this component ignore further touches.
 */
#include "game/world/barrel_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/level_manager.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/golden_bullet_controller.h"
#include "game/shooter/player_controller.h"
#include "game/world/barrel_controller_playback.h"
#include "game/world/spawn.h"

namespace Torvex {

void BarrelController::Start() {
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
  // This is the player's list, not the level manager's `enemies`, where the boss's hit zones
  // register.
  if (PlayerController::instance) PlayerController::instance->enemies.emplace_back(&gameObject());
}

void BarrelController::OnTriggerEnter(engine::Collider& other) {
  // From the kill-cam on, the twin re-enacts the blast.
  if (playback || exploded) return;
  const engine::GameObject& hitter = other.gameObject();
  if (hitter.GetComponent<BulletController>() == nullptr &&
      hitter.GetComponent<GoldenBulletController>() == nullptr)
    return;
  exploded = true;
  if (explosionFX) {
    // Moved before it is activated, so that whatever starts on activation starts at the marker.
    explosionFX->transform().SetPosition(MarkerPosition(*this, fxPoint));
    explosionFX->SetActive(true);
    if (auto* zone = explosionFX->GetComponent<engine::Collider>()) zone->SetEnabled(true);
  }
  if (model) model->SetActive(false);
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

void BarrelController::OnPlayBack() {
  playback = true;
  if (model) model->SetActive(true);
  // The twin sits on this same object and is triggered through this collider; left off after a
  // live blast, it would let the replayed bullet pass without effect.
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(true);
  // `exploded` keeps its value from the shot; the twin has its own flag, which starts false.
  gameObject().AddComponent<BarrelControllerPlayBack>().explosionFX = explosionFX;
}

void BarrelController::Reflect(engine::TypeBuilder<BarrelController>& t) {
  t.Field("explosionFX", &BarrelController::explosionFX)
      .Field("fxPoint", &BarrelController::fxPoint)
      .Field("model", &BarrelController::model)
      .State("exploded", &BarrelController::exploded)
      .State("playback", &BarrelController::playback)
      .Operation("OnPlayBack", &BarrelController::OnPlayBack);
}

}  // namespace Torvex
