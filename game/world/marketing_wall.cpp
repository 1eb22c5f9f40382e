/*
 * Topples a billboard once and lets it kill enemies on contact, until the kill-cam starts.
 * Triggers drive it during live play; the level manager's onPlayBack event then silences this
 * component and adds a MarketingWallPlayback to the same object, which reacts in its place.
 */
#include "game/world/marketing_wall.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/level_manager.h"
#include "game/world/marketing_wall_playback.h"
#include "game/world/prop_kill.h"
#include "game/world/spawn.h"

namespace Torvex {

void MarketingWall::Awake() {
  rb = GetComponent<engine::Rigidbody>();
  PreparePooled(*this, "hitFX", hitFX, 1);
}

void MarketingWall::Start() {
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
}

void MarketingWall::OnTriggerEnter(engine::Collider& other) {
  // This component stays on the object beside its twin, so without this test both would answer the
  // same trigger.
  if (playback) return;
  engine::GameObject& hitter = other.gameObject();
  const bool bullet = hitter.CompareTag("Bullet");
  if ((bullet || hitter.CompareTag("MarketingWall")) && !hit) {
    if (rb) {
      // A kinematic body ignores gravity, and a sleeping one might not start to fall until
      // something disturbed it.
      rb->SetKinematic(false);
      rb->WakeUp();
    }
    hit = true;
    if (hahaFace) hahaFace->SetActive(false);
    if (wowFace) wowFace->SetActive(true);
    if (bullet && hitFX) SpawnPooled(*this, "hitFX", hitFX, hitter.transform().position());
  }
  // Stands outside the one-time check above, so one wall can kill several enemies as it comes
  // down.
  if (hitter.CompareTag("Enemy"))
    PropKill(hitter, PushNormal(transform().position(), hitter.transform().position()), pushbackForce);
}

void MarketingWall::OnPlayBack() {
  playback = true;
  // The twin reads these values in Start and in its trigger handler, so they must be filled in
  // before either runs. `hit` is not handed over: the twin begins unhit and can show the hit
  // again.
  auto& twin = gameObject().AddComponent<MarketingWallPlayback>();
  twin.hahaFace = hahaFace;
  twin.wowFace = wowFace;
  twin.pushbackForce = pushbackForce;
  twin.hitFX = hitFX;
}

void MarketingWall::Reflect(engine::TypeBuilder<MarketingWall>& t) {
  t.Field("hahaFace", &MarketingWall::hahaFace)
      .Field("wowFace", &MarketingWall::wowFace)
      .Field("pushbackForce", &MarketingWall::pushbackForce)
      .Field("hitFX", &MarketingWall::hitFX)
      .State("rb", &MarketingWall::rb)
      .State("hit", &MarketingWall::hit)
      .State("playback", &MarketingWall::playback)
      .Operation("OnPlayBack", &MarketingWall::OnPlayBack);
}

}  // namespace Torvex
