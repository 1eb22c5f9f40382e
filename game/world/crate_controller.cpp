/*
 * Kills Enemy-tagged objects that enter the crate's trigger until onPlayBack, when the playback
 * flag silences this component and a twin with the same pushbackForce is added.
 */
#include "game/world/crate_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/level_manager.h"
#include "game/world/crate_controller_playback.h"
#include "game/world/prop_kill.h"

namespace Torvex {

void CrateController::Start() {
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
}

void CrateController::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& hit = other.gameObject();
  if (playback || !hit.CompareTag("Enemy")) return;
  const engine::Vec3 n = PushNormal(transform().position(), hit.transform().position());
  // Only y and z come from PushNormal. With x fixed at 1, a normal of (-1, 0, 0) becomes (1, 0,
  // 0), and (0, 1, 0) becomes (1, 1, 0).
  PropKill(hit, {1, n.y, n.z}, pushbackForce);
}

void CrateController::OnPlayBack() {
  playback = true;
  gameObject().AddComponent<CrateControllerPlayBack>().pushbackForce = pushbackForce;
}

void CrateController::Reflect(engine::TypeBuilder<CrateController>& t) {
  t.Field("pushbackForce", &CrateController::pushbackForce)
      .State("playback", &CrateController::playback)
      .Operation("OnPlayBack", &CrateController::OnPlayBack);
}

}  // namespace Torvex
