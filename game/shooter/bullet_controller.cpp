/*
 * Flies and steers the bullet, and turns what it touches into kills, boss damage or the end of the
 * level. Update moves it and applies the finger's drag, while trigger contacts go through
 * OnTriggerEnter to HitLiveTarget, HitObstacle or both. Leaving the level bounds also ends in
 * HitObstacle. LevelManager events switch the mode: `playback` silences live hits and hands the
 * shot's data to a twin component, and `disabled` stops flight before removal. Both hit handlers
 * use LevelManager without checking it, so their callers must do so.
 */
#include "game/shooter/bullet_controller.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/media/trail_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/instantiate.h"
#include "engine/services/platform.h"
#include "game/flow/level_manager.h"
#include "game/progress/save_manager.h"
#include "game/screens/haptic_feedback.h"
#include "game/services/remote_number.h"
#include "game/shooter/bullet_controller_playback.h"
#include "game/shooter/real_time_step.h"
#include "game/shops/perk_manager.h"
#include "game/world/boss_battle_manager.h"
#include "game/world/boss_hit_handler.h"
#include "game/world/destroy_bullet_tag.h"
#include "game/world/enemy_controller.h"
#include "game/world/horde_mode_controller.h"
#include "game/world/i_can_die.h"
#include "game/world/level_bounds.h"
#include "game/world/spawn.h"
#include "game/world/world_playback.h"

namespace Torvex {

float ParseSensitivity(std::string_view text) {
  return ParseRemoteNumber(text).value_or(BulletController::kDefaultSensitivity);
}

void BulletController::Awake() {
  instance = this;
  // Uses the same key and template as the SpawnPooled call in HitObstacle; the two must stay in
  // step.
  PreparePooled(*this, "bulletExplosionFX", bulletExplosionFX, 1);
}

// The first time the bullet becomes active (the shooter shows it). Once per bullet object: when the
// boss battle hides and shows it again, none of this is applied a second time.
void BulletController::Start() {
  fingerDown = true;  // the finger that fired may go on to steer without being lifted
  world().SetTimeScale(kSlowMotionTimeScale);
  if (LevelManager::instance) {
    connections_ += LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
    connections_ += LevelManager::instance->onLose.Attach([this] { OnLose(); });
    LevelManager::instance->InvokeSlowMoEvent();
  }
  // Prepared now and kept in `twin_`, which OnPlayBack later hands to TakeTwin.
  twin_ = PrepareTwin<BulletControllerPlayBack>(gameObject());
  androidSpeedMult =
      ParseSensitivity(engine::services::Platform::Get().GetAds().GetVariable("sensitivity", ""));
  CalculatePerks();
}

// The perk values are fractions added on top: 0.25 turns a speed of 40 into 50. Without a perk
// manager nothing changes. The fields are scaled in place, so a second call would compound to
// 62.5; Start makes the one call per bullet.
void BulletController::CalculatePerks() {
  const float speedPerk = PerkManager::instance ? PerkManager::instance->bulletSpeedMultiplier : 0.0f;
  const float bossPerk = PerkManager::instance ? PerkManager::instance->bossDamageMultiplier : 0.0f;
  speed += speed * speedPerk;
  bossDamage += bossDamage * bossPerk;
}

void BulletController::Update() {
  if (disabled) return;

  // Flight: `speed` units per real second, whatever the time scale.
  const engine::Vec3 position = transform().position();
  // A point one second of flight ahead, of which this frame covers its share: at speed 40, a frame
  // of 0.02 real seconds moves 0.8 units. It is kept as a member because SetPushDirection derives
  // the heading from it.
  destination = position + transform().forward() * speed;
  transform().SetPosition(engine::Lerp(position, destination, RealFrameTime(time())));
  // The bullet has just been stopped and hidden, so it must not be steered any more this frame.
  if (LeftTheLevel()) return;

  const auto* input = world().GetModule<engine::Input>();
  if (input == nullptr) return;
  if (input->GetMouseButtonDown(0)) fingerDown = true;
  if (input->GetMouseButton(0) && fingerDown) HandleRotation();
  if (input->GetMouseButtonUp(0)) fingerDown = false;
}

// The level's bounds stop the bullet like any obstacle: a miss ends as a loss, not a flight for ever.
bool BulletController::LeftTheLevel() {
  LevelBounds* bounds = LevelBounds::instance.Get();
  if (bounds == nullptr || bounds->Contains(transform().position())) return false;
  // A won level is not turned into a loss by a bullet that flies on. The manager is checked here
  // because HitObstacle relies on it.
  if (!LevelManager::instance || LevelManager::instance->won) return false;
  HitObstacle();
  return true;
}

// Adds the drag to the two steering angles, then eases the rotation towards them. With a fixed
// step of 0.02 and a time scale of 0.12, `s` is about 0.167. At the default sensitivity and a
// debug factor of 1, `k` is 0.03, so a drag of 100 with gain 1 adds about 0.5 degrees. At
// rotationSpeed 5 the slerp then covers about 83 percent of the gap.
void BulletController::HandleRotation() {
  const float scale = world().timeScale();
  // The fixed step, not the frame time, although this runs every frame.
  const float s = scale > 0 ? time().fixedDeltaTime / scale : 0.0f;
  const float d = SaveManager::DebugSensitivity();
  const auto* input = world().GetModule<engine::Input>();
  const engine::Vec2 delta = input != nullptr ? input->GetTouch(0).deltaPosition : engine::Vec2{};
  const float k = androidSpeedMult * 2 * d;
  lookAngle += s * k * (delta.x * yRotateSpeed);
  tiltAngle -= s * k * (delta.y * xRotateSpeed);

  // The angles are absolute, not an offset from the current heading, so after ResetRotationValues
  // the next steering eases towards zero pitch and yaw.
  const engine::Quat target = engine::Quat::Euler(tiltAngle, lookAngle, 0);
  transform().SetRotation(engine::Slerp(transform().rotation(), target, s * rotationSpeed));
}

void BulletController::ResetRotationValues() {
  lookAngle = 0;
  tiltAngle = 0;
}

void BulletController::SetPushDirection() {
  // `destination` was set before the latest move and lies far ahead, so the difference still
  // points along the flight. Flattening shortens steep hits: a heading of (0, -0.6, 0.8) pushes
  // with (0, 0, 0.8).
  dir = (destination - transform().position()).Normalized();
  dir.y = 0;  // the horizontal part of the heading, not normalised again
}

void BulletController::PlayImpact(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (!audioSource) return;
  audioSource->clip = clip;
  // The clip is assigned even with sound off; only playing it depends on the setting.
  if (SaveManager::SoundOn() == 1) audioSource->Play();
}

void BulletController::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& hit = other.gameObject();
  // This check also guarantees the LevelManager that HitLiveTarget uses when it counts a head
  // shot.
  if (!playback && LevelManager::instance && !LevelManager::instance->lost) HitLiveTarget(hit);

  // Obstacles stop the bullet also in the kill-cam and after a loss, but not once the level is won.
  const bool obstacle = hit.CompareTag("DestroyBullet") || hit.GetComponent<DestroyBulletTag>() != nullptr;
  if (obstacle && LevelManager::instance && !LevelManager::instance->won) HitObstacle();
}

void BulletController::HitLiveTarget(engine::GameObject& hit) {
  if (hit.CompareTag("Enemy")) {
    // The sound looks for a victim on the object or its parents, while the kill below needs one on
    // the touched object itself.
    ICanDie* nearest = hit.GetComponentInParent<ICanDie>();
    if (nearest != nullptr && !nearest->IsDead()) PlayImpact(slowMoImpact);
    SetPushDirection();
    // A dead enemy is hit again (it ignores a second death); a civilian's death loses the level.
    if (ICanDie* own = hit.GetComponent<ICanDie>()) own->Die(dir, pushForce);
    return;
  }
  if (hit.CompareTag("EnemyHead")) {
    ICanDie* target = hit.GetComponentInParent<ICanDie>();
    // Checked before Die is called, so only a head hit on a living target counts and sounds;
    // touching the head of a dead one adds nothing.
    if (target != nullptr && !target->IsDead()) {
      ++LevelManager::instance->headShots;
      PlayImpact(slowMoImpact);
    }
    SetPushDirection();
    if (auto* enemy = hit.GetComponentInParent<EnemyController>()) enemy->HeadShot();
    if (target != nullptr) target->Die(dir, pushForce);
    return;
  }
  if (hit.CompareTag("Boss")) {
    auto* zone = hit.GetComponent<BossHitHandler>();
    // A boss without health left ignores the bullet completely, and the battle manager is not told
    // of a hit either.
    if (zone == nullptr || !zone->BossHasHealth()) return;
    PlayImpact(slowMoImpact);
    SetPushDirection();
    // Ordinary zone damage comes first, a vital point adds its own reaction, and the battle
    // manager hears of the hit last.
    zone->OnHit(bossDamage, transform().position(), dir, pushForce);
    if (auto* vital = hit.GetComponent<BossVitalPointHandler>()) vital->OnVitalPointHit();
    if (BossBattleManager::instance) BossBattleManager::instance->OnBulletHit();
  }
}

// Ends the flight. In an ordinary level a spent bullet loses the game, but in horde mode it closes
// the level through WinHordeLevel, and in a boss battle it only reports the hit. If both
// controllers exist, both are told.
void BulletController::HitObstacle() {
  HapticFeedback::Generate(UIFeedbackType::Error);
  AndroidManager::HapticFeedback();
  SpawnPooled(*this, "bulletExplosionFX", bulletExplosionFX, transform().position());
  const bool horde = static_cast<bool>(HordeModeController::instance);
  const bool boss = static_cast<bool>(BossBattleManager::instance);
  if (!horde && !boss) {
    LevelManager::instance->LoseGame();
  } else {
    if (horde) LevelManager::instance->WinHordeLevel();
    if (boss) BossBattleManager::instance->OnBulletHit();
  }
  PlayImpact(obstacleImpact);
  // Hidden, not destroyed, so a boss battle can show the same bullet again without Start running a
  // second time.
  gameObject().SetActive(false);
}

void BulletController::OnLose() {
  // Keeps Update from moving or steering the bullet should it still run before the object is gone.
  disabled = true;
  world().Destroy(gameObject());
}

void BulletController::OnPlayBack() {
  playback = true;
  TurnOffTrail();
  // The twin gets the values as they stand now: the push direction of the latest hit and the boss
  // damage with perks already applied.
  auto& twin = TakeTwin(gameObject(), twin_);
  twin.dir = dir;
  twin.pushForce = pushForce;
  twin.trailSkinParent = trailSkinParent;
  twin.bossDamage = bossDamage;
  twin.audioSource = audioSource;
  twin.replayImpact = replayImpact;
}

void BulletController::TurnOffTrail() {
  if (!trailSkinParent) return;
  for (engine::GameObject* child : trailSkinParent->children()) {
    if (auto* trail = child->GetComponentInChildren<engine::TrailRenderer>(true)) {
      // Clearing removes the trail already drawn, and switching emission off prevents a new one.
      // TurnOnTrail only resumes emission. Both handle one trail renderer per direct child.
      trail->Clear();
      trail->emitting = false;
    }
  }
}

void BulletController::TurnOnTrail() {
  if (!trailSkinParent) return;
  for (engine::GameObject* child : trailSkinParent->children()) {
    if (auto* trail = child->GetComponentInChildren<engine::TrailRenderer>(true)) trail->emitting = true;
  }
}

void BulletController::Reflect(engine::TypeBuilder<BulletController>& t) {
  // Level design data is registered with Field and values that change during play with State. The
  // text names are the keys for both, so renaming a member need not change them.
  t.Field("speed", &BulletController::speed)
      .Field("rotationSpeed", &BulletController::rotationSpeed)
      .Field("xRotateSpeed", &BulletController::xRotateSpeed)
      .Field("yRotateSpeed", &BulletController::yRotateSpeed)
      .Field("pushForce", &BulletController::pushForce)
      .Field("bossDamage", &BulletController::bossDamage)
      .Field("bulletExplosionFX", &BulletController::bulletExplosionFX)
      .Field("trailSkinParent", &BulletController::trailSkinParent)
      .Field("audioSource", &BulletController::audioSource)
      .Field("slowMoImpact", &BulletController::slowMoImpact)
      .Field("replayImpact", &BulletController::replayImpact)
      .Field("obstacleImpact", &BulletController::obstacleImpact)
      .State("androidSpeedMult", &BulletController::androidSpeedMult)
      .State("fingerDown", &BulletController::fingerDown)
      .State("lookAngle", &BulletController::lookAngle)
      .State("tiltAngle", &BulletController::tiltAngle)
      .State("destination", &BulletController::destination)
      .State("dir", &BulletController::dir)
      .State("playback", &BulletController::playback)
      .State("disabled", &BulletController::disabled)
      .Operation("OnPlayBack", &BulletController::OnPlayBack)
      .Operation("OnLose", &BulletController::OnLose)
      .Operation("TurnOffTrail", &BulletController::TurnOffTrail)
      .Operation("TurnOnTrail", &BulletController::TurnOnTrail)
      .Operation("ResetRotationValues", &BulletController::ResetRotationValues)
      .Operation("CalculatePerks", &BulletController::CalculatePerks)
      .Operation("HandleRotation", &BulletController::HandleRotation);
}

}  // namespace Torvex
