/*
 * Replays a billboard's hit for the kill-cam: Start puts back the look from before the hit, then
 * triggers change the face once and pass enemies to ReplayKill. It works on the references that
 * MarketingWall::OnPlayBack copied in, so it has nothing to show without that call.
 */
#include "game/world/marketing_wall_playback.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/world/spawn.h"
#include "game/world/world_playback.h"

namespace Torvex {

void MarketingWallPlayback::Start() {
  if (hahaFace) hahaFace->SetActive(true);
  if (wowFace) wowFace->SetActive(false);
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(true);
}

void MarketingWallPlayback::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& hitter = other.gameObject();
  const bool bullet = hitter.CompareTag("Bullet");
  // Only the faces and the effect change here; unlike the live wall, no body is released to fall.
  // The latch keeps a second bullet or wall from spawning the effect again.
  if ((bullet || hitter.CompareTag("MarketingWall")) && !hit) {
    hit = true;
    if (hahaFace) hahaFace->SetActive(false);
    if (wowFace) wowFace->SetActive(true);
    if (bullet && hitFX) SpawnPooled(*this, "hitFX", hitFX, hitter.transform().position());
  }
  if (hitter.CompareTag("Enemy")) {
    // The push points from the wall's origin to the enemy's, not along the wall's fall.
    const engine::Vec3 n = (hitter.transform().position() - transform().position()).Normalized();
    ReplayKill(hitter, n, pushbackForce);
  }
}

void MarketingWallPlayback::Reflect(engine::TypeBuilder<MarketingWallPlayback>& t) {
  t.State("hahaFace", &MarketingWallPlayback::hahaFace)
      .State("wowFace", &MarketingWallPlayback::wowFace)
      .State("pushbackForce", &MarketingWallPlayback::pushbackForce)
      .State("hitFX", &MarketingWallPlayback::hitFX)
      .State("hit", &MarketingWallPlayback::hit);
}

}  // namespace Torvex
