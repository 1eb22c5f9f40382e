/*
 * Switches the crate's colliders on, then passes Enemy-tagged objects that enter its trigger to
 * ReplayKill.
 */
#include "game/world/crate_controller_playback.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/world/world_playback.h"

namespace Torvex {

void CrateControllerPlayBack::Start() {
  // Takes in every collider on the crate's own object, so one that was off when the twin was added
  // can report contacts again.
  std::vector<engine::Collider*> own;
  gameObject().GetComponents(own);
  for (engine::Collider* collider : own) collider->SetEnabled(true);
}

void CrateControllerPlayBack::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& hit = other.gameObject();
  if (!hit.CompareTag("Enemy")) return;
  // An enemy 4 below and 3 along z gives (0, -0.8, 0.6), hence a push of (1, -0.8, 0.6).
  const engine::Vec3 n = (hit.transform().position() - transform().position()).Normalized();
  // The push's x component is always 1, as in live play.
  ReplayKill(hit, {1, n.y, n.z}, pushbackForce);
}

void CrateControllerPlayBack::Reflect(engine::TypeBuilder<CrateControllerPlayBack>& t) {
  t.State("pushbackForce", &CrateControllerPlayBack::pushbackForce);
}

}  // namespace Torvex
