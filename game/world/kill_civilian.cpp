/*
 * Kills civilians that enter a trigger zone: Update enables the object's collider again every
 * frame, and OnTriggerEnter looks for a CivilianController on the entering object itself and calls
 * its Die.
 */
#include "game/world/kill_civilian.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/world/civilian_controller.h"

namespace Torvex {

void KillCivilian::Update() {
  if (auto* zone = GetComponent<engine::Collider>()) zone->SetEnabled(true);
}

void KillCivilian::OnTriggerEnter(engine::Collider& other) {
  auto* civilian = other.gameObject().GetComponent<CivilianController>();
  if (civilian == nullptr) return;
  const engine::Vec3 n = (other.gameObject().transform().position() - transform().position()).Normalized();
  // Normalised before y is dropped, so a height difference shortens the push: an offset of (3, 4,
  // 0) gives (0.6, 0, 0), not (1, 0, 0).
  civilian->Die({n.x, 0, n.z}, kPushForce);
}

void KillCivilian::Reflect(engine::TypeBuilder<KillCivilian>&) {}

}  // namespace Torvex
