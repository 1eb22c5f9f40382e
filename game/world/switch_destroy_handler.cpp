/*
 * Handles the live half of a shootable switch and hands over to SwitchPlayBack for the replay.
 * Start subscribes to onPlayBack; from that event on, the playback flag silences this component's
 * trigger, and the added twin answers it.
 */
#include "game/world/switch_destroy_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/media/mesh_renderer.h"
#include "game/flow/level_manager.h"
#include "game/world/spawn.h"
#include "game/world/switch_playback.h"

namespace Torvex {

void SwitchDestroyHandler::Start() {
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
}

void SwitchDestroyHandler::OnTriggerEnter(engine::Collider& other) {
  // Both components sit on the same object, so without the playback test a replayed bullet would
  // burst the switch twice.
  if (playback || !other.gameObject().CompareTag("Bullet")) return;
  Spawn(*this, "fx", fx, transform().position());
  if (crosshair) crosshair->SetActive(false);
  if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
  // With its collider off, the switch offers later bullets nothing to touch.
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

void SwitchDestroyHandler::OnPlayBack() {
  playback = true;
  // The twin needs the effect only when it is hit, so it can be set right after the component is
  // added.
  gameObject().AddComponent<SwitchPlayBack>().fx = fx;
}

void SwitchDestroyHandler::Reflect(engine::TypeBuilder<SwitchDestroyHandler>& t) {
  t.Field("crosshair", &SwitchDestroyHandler::crosshair)
      .Field("fx", &SwitchDestroyHandler::fx)
      .State("playback", &SwitchDestroyHandler::playback)
      .Operation("OnPlayBack", &SwitchDestroyHandler::OnPlayBack);
}

}  // namespace Torvex
