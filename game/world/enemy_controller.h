#pragma once
// An enemy character: it registers with the level flow, walks its route, may fire one slow shot at
// the player once the bullet is in flight, and dies at the first hit — ragdoll pushed by the hit,
// blood, coins, mission events and the report to the level flow, which wins the level when no enemy
// is left. At the kill-cam it stands up again and hands over to its replay twin.
//
// The level's enemy count it feeds is one per enemy plus one per enemy with `canShoot`: that extra
// one stands for its shot, which the player must destroy too, and it is cleared only by the shot
// itself (a shot is fired even when its enemy died during the delay).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/media/animator.h"
#include "engine/media/animator_controller.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/scene/template.h"
#include "game/world/i_can_die.h"
#include "game/world/movement.h"
#include "game/world/movement_settings.h"
#include "game/world/ragdoll_controller.h"

namespace Torvex {

class EnemyControllerPlayBack;

class EnemyController final : public engine::Component, public ICanDie {
 public:
  // The callback an `onDeath` subscriber gives; `onDeath` runs them in the order attached.
  using DeathHandler = engine::Event<>::Handler;

  // --- level design data ---
  engine::Ref<RagdollController> ragdoll;  // replaced by the own one when created (kept without one)
  std::shared_ptr<const engine::Template> deathFX;
  engine::Ref<engine::GameObject> deathFxSpawnPoint;
  // The kill popup: child 0 shows the label, child 1 the coins, each with a text.
  std::shared_ptr<const engine::Template> headshotTextPrefab;
  engine::Ref<engine::GameObject> headshotTextSpawnPoint;
  engine::Ref<engine::GameObject> bodyPoint;  // stands for this enemy in the level's enemy list
  bool moveOnStart = false;
  bool run = false;  // for the replay twin: walk animation at run speed
  bool canShoot = false;
  engine::Ref<engine::GameObject> gun;
  std::shared_ptr<const engine::Template> bullet;  // the enemy shot
  float shootDelay = 0;                            // seconds, counted from the slow-motion event
  float shootSpeed = 5;                            // handed to the shot
  engine::Ref<engine::GameObject> target;          // what the shot flies at
  engine::Ref<engine::GameObject> shootPoint;
  std::shared_ptr<const engine::AnimatorController> gunAnim;
  bool hasKnife = false;
  engine::Ref<engine::GameObject> knifePoint;
  bool isSurfing = false;
  engine::Ref<engine::GameObject> surfboardRef;
  engine::Ref<engine::GameObject> surfboardParentRef;
  bool isHorde = false;
  bool runOnShoot = false;
  MovementSettings movementSettings;
  engine::Ref<engine::AudioSource> audioSource;  // may be absent: the enemy dies silently
  std::shared_ptr<const engine::AudioClip> replayGrunt;
  std::shared_ptr<const engine::AudioClip> slowMoGrunt;

  // --- run-time state ---
  bool dead = false;
  bool shotCleared = false;  // the golden gun fired: this enemy's shot will never come

  // Raised once, inside Die, before anything else changes.
  engine::Event<> onDeath;

  // Kill, and push the ragdoll with dir × magnitude. A second call does nothing.
  void Die(engine::Vec3 dir, float magnitude) override;
  bool IsDead() const override { return dead; }
  // Called by the bullet before Die for a contact with the head: the kill counts as a head shot and
  // the "HEADSHOT!" popup shows the head-shot coins. Nothing on a dead enemy.
  void HeadShot();
  // The body-hit twin of HeadShot: the "BODYSHOT!" popup only.
  void BodyShot();

  bool HeadShotted() const { return headShotted; }

  static void Reflect(engine::TypeBuilder<EnemyController>& t);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void OnLose();
  void OnWin();
  void OnPlayBack();
  void OnSlowMo();
  void OnGoldenBulletShot();
  void StartWalk();
  void StopWalk();
  void SetRagdollInterpolation();
  void ShowPopup(const char* label, bool headshot);
  engine::Sequence ShootCo();

  engine::Ref<engine::Animator> anim;
  engine::Ref<Movement> movement;
  engine::SequenceHandle movementCo;           // the route walk now running
  bool headShotted = false;                    // set by HeadShot: the kill pays head-shot coins
  engine::Ref<EnemyControllerPlayBack> twin_;  // made at the start, switched on at the kill-cam
  engine::Connections connections_;
};

// The walk animation's "MoveSpeed" for a character: 0 standing, 1.5 walking at a base speed of up
// to 1.5, 3 above it.
float WalkAnimationSpeed(bool moving, const MovementSettings& settings);

// "+" and the coins as the platform writes a float ("+10", "+12.5").
std::string KillPopupAmount(float coins);

}  // namespace Torvex
