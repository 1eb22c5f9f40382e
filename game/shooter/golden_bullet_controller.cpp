/*
 * Steers a homing bullet and settles what its touch does. Start applies the perks, and Update does
 * nothing until ChaseEnemy has supplied a target; after that it turns the bullet to the target and
 * steps it forward each frame. Arrival is not measured: hits come only through OnTriggerEnter,
 * which goes to the live enemies or to their playback twins depending on the level's isPlayBack
 * flag. A hit that counts marks the bullet spent and destroys it.
 */
#include "game/shooter/golden_bullet_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/flow/level_manager.h"
#include "game/shooter/real_time_step.h"
#include "game/shops/perk_manager.h"
#include "game/world/barrel_controller.h"
#include "game/world/boss_health_playback.h"
#include "game/world/boss_hit_handler.h"
#include "game/world/enemy_controller.h"
#include "game/world/enemy_controller_playback.h"
#include "game/world/i_can_die.h"

namespace Torvex {

void GoldenBulletController::Start() { CalculatePerks(); }

void GoldenBulletController::CalculatePerks() {
  // Perks are fractions added on top: 0.25 turns a speed of 40 into 50, and a missing PerkManager
  // changes nothing. The result overwrites the field, so a second call would compound it to 62.5.
  const float speedPerk = PerkManager::instance ? PerkManager::instance->bulletSpeedMultiplier : 0.0f;
  const float bossPerk = PerkManager::instance ? PerkManager::instance->bossDamageMultiplier : 0.0f;
  speed += speed * speedPerk;
  bossDamage += bossDamage * bossPerk;
}

void GoldenBulletController::Update() {
  if (!chaseStarted || !target) return;
  const engine::Vec3 position = transform().position();
  const engine::Vec3 toTarget = target->transform().position() - position;
  // On top of the target there is no direction to look along, so the bullet keeps its last
  // heading.
  if (toTarget.SqrLength() > 1e-8f) transform().SetRotation(engine::Quat::LookRotation(toTarget));
  // This is the point one real second ahead, not the target. At speed 40 a real frame of 0.02 s
  // covers 0.8 units, and the clamp below limits a long frame to one second's travel.
  destination = position + transform().forward() * speed;
  transform().SetPosition(engine::Lerp(position, destination, engine::Clamp01(RealFrameTime(time()))));
}

engine::Vec3 GoldenBulletController::PushDirection() const {
  // Since destination lies straight ahead, this is the flight direction. Height is removed after
  // normalizing, so the result can be shorter than 1: (0, -0.8, 0.6) gives (0, 0, 0.6).
  engine::Vec3 dir = (destination - transform().position()).Normalized();
  dir.y = 0;
  return dir;
}

void GoldenBulletController::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& hit = other.gameObject();
  // Without a level manager the contact counts as live play.
  const bool replaying = LevelManager::instance && LevelManager::instance->isPlayBack;
  if (replaying) {
    HitDuringReplay(hit);
  } else {
    HitDuringPlay(hit);
  }
  // A barrel among the targets blows up by itself at the touch; the bullet is done there.
  if (!spent && target && &hit == target.Get() && hit.GetComponent<BarrelController>() != nullptr) {
    spent = true;
    world().Destroy(gameObject());
  }
}

void GoldenBulletController::HitDuringReplay(engine::GameObject& hit) {
  if (hit.CompareTag("Enemy")) {
    auto* twin = hit.GetComponent<EnemyControllerPlayBack>();
    // The target is an enemy's body object, while the touched object carries the tag and the twin,
    // so the two are matched through bodyPoint. Other enemies and dead ones are passed through.
    if (twin != nullptr && twin->bodyPoint.Get() == target.Get() && !twin->dead) {
      twin->Die({}, pushForce);
      spent = true;
      world().Destroy(gameObject());
    }
  } else if (hit.CompareTag("Boss")) {
    auto* health = hit.GetComponent<BossHealthPlayback>();
    if (health == nullptr) health = hit.GetComponentInParent<BossHealthPlayback>();
    if (hit.GetComponent<BossVitalPointHandler>() != nullptr) hit.SetActive(false);
    if (health != nullptr) health->TakeHealth(bossDamage, {}, pushForce, transform().position());
    // In the replay any touch of the boss ends the bullet, even when no BossHealthPlayback was
    // found.
    spent = true;
    world().Destroy(gameObject());
  }
}

void GoldenBulletController::HitDuringPlay(engine::GameObject& hit) {
  if (hit.CompareTag("Enemy")) {
    auto* enemy = hit.GetComponent<EnemyController>();
    if (enemy == nullptr || enemy->dead || enemy->bodyPoint.Get() != target.Get()) return;
    if (auto* victim = hit.GetComponent<ICanDie>()) victim->Die(PushDirection(), pushForce);
    spent = true;
    world().Destroy(gameObject());
  } else if (hit.CompareTag("Boss")) {
    auto* zone = hit.GetComponent<BossHitHandler>();
    // Unlike in the replay, a boss part without a hit handler, or a boss with no health left, lets
    // the bullet fly on.
    if (zone == nullptr || !zone->BossHasHealth()) return;
    zone->OnHit(bossDamage, transform().position(), PushDirection(), pushForce);
    if (auto* vital = hit.GetComponent<BossVitalPointHandler>()) vital->OnVitalPointHit();
    spent = true;
    world().Destroy(gameObject());
  }
}

void GoldenBulletController::Reflect(engine::TypeBuilder<GoldenBulletController>& t) {
  t.Field("speed", &GoldenBulletController::speed)
      .Field("pushForce", &GoldenBulletController::pushForce)
      .Field("bossDamage", &GoldenBulletController::bossDamage)
      .State("chaseStarted", &GoldenBulletController::chaseStarted)
      .State("target", &GoldenBulletController::target)
      .State("destination", &GoldenBulletController::destination)
      .Operation("CalculatePerks", &GoldenBulletController::CalculatePerks);
}

}  // namespace Torvex
