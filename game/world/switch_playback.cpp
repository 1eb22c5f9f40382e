/*
 * Restores the switch when the twin starts, then bursts it on the first touch of an object tagged
 * Bullet. Both steps go through SetWhole, which keeps mesh and collider in the same state.
 */
#include "game/world/switch_playback.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/media/mesh_renderer.h"
#include "game/world/spawn.h"

namespace Torvex {
namespace {

void SetWhole(engine::GameObject& object, bool whole) {
  if (auto* mesh = object.GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(whole);
  if (auto* collider = object.GetComponent<engine::Collider>()) collider->SetEnabled(whole);
}

}  // namespace

void SwitchPlayBack::Start() { SetWhole(gameObject(), true); }

void SwitchPlayBack::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Bullet")) return;
  Spawn(*this, "fx", fx, transform().position());
  // Turning the collider off along with the mesh keeps the effect from being spawned again by
  // another bullet.
  SetWhole(gameObject(), false);
}

void SwitchPlayBack::Reflect(engine::TypeBuilder<SwitchPlayBack>& t) { t.State("fx", &SwitchPlayBack::fx); }

}  // namespace Torvex
