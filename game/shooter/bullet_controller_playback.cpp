/*
 * Switches the bullet's sound source, collider, trails and light back on when the replay begins,
 * then answers trigger contacts by the tag of the touched object. An enemy or boss contact plays
 * the replay sound, then hands the stored push direction and force to the playback twin found on
 * that object or its parents. The stored values have to be filled in before the first contact, as
 * nothing here computes them.
 */
#include "game/shooter/bullet_controller_playback.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/media/light.h"
#include "engine/media/trail_renderer.h"
#include "game/progress/save_manager.h"
#include "game/world/boss_health_playback.h"
#include "game/world/boss_hit_handler.h"
#include "game/world/enemy_controller_playback.h"

namespace Torvex {

// The frame after onPlayBack. The live bullet cleared and stopped its trails when the replay began,
// so the replay draws a fresh trail.
void BulletControllerPlayBack::Start() {
  if (audioSource) audioSource->SetEnabled(true);
  // OnTriggerEnter depends on this collider: left off, the replayed bullet would touch nothing.
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(true);
  if (trailSkinParent) {
    for (engine::GameObject* child : trailSkinParent->children()) {
      if (auto* trail = child->GetComponentInChildren<engine::TrailRenderer>(true)) trail->emitting = true;
    }
  }
  if (auto* light = GetComponentInChildren<engine::Light>(true)) light->SetEnabled(true);
}

void BulletControllerPlayBack::PlayReplayImpact() {
  if (!audioSource) return;
  // The clip is swapped in even with sound off; the saved setting only decides whether it plays.
  audioSource->clip = replayImpact;
  if (SaveManager::SoundOn() == 1) audioSource->Play();
}

void BulletControllerPlayBack::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& hit = other.gameObject();
  if (hit.CompareTag("Enemy")) {
    PlayReplayImpact();
    if (auto* twin = hit.GetComponent<EnemyControllerPlayBack>()) twin->Die(dir, pushForce);
  } else if (hit.CompareTag("EnemyHead")) {
    PlayReplayImpact();
    if (auto* twin = hit.GetComponentInParent<EnemyControllerPlayBack>()) {
      // The head is a separate tagged object, so the twin is looked up through its parents, and it
      // is told of the head shot before it dies.
      twin->HeadShot();
      twin->Die(dir, pushForce);
    }
  } else if (hit.CompareTag("Boss")) {
    PlayReplayImpact();
    // The vital point's own handler is not called in the replay: the bullet hides the point itself.
    if (hit.GetComponent<BossVitalPointHandler>() != nullptr) hit.SetActive(false);
    if (auto* boss = hit.GetComponentInParent<BossHealthPlayback>()) {
      boss->TakeHealth(bossDamage, dir, pushForce, transform().position());
    }
  }
}

void BulletControllerPlayBack::Reflect(engine::TypeBuilder<BulletControllerPlayBack>& t) {
  t.State("dir", &BulletControllerPlayBack::dir)
      .State("pushForce", &BulletControllerPlayBack::pushForce)
      .State("trailSkinParent", &BulletControllerPlayBack::trailSkinParent)
      .State("bossDamage", &BulletControllerPlayBack::bossDamage)
      .State("audioSource", &BulletControllerPlayBack::audioSource)
      .State("replayImpact", &BulletControllerPlayBack::replayImpact);
}

}  // namespace Torvex
