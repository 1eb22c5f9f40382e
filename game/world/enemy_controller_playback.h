#pragma once
// An enemy's kill-cam twin. The live EnemyController stands the character up again at onPlayBack and
// adds this component with what the replay needs; from then on the replayed bullet, golden bullets,
// replayed explosions, crates and walls kill the twin instead of the enemy. A twin death looks and
// sounds like the live one (ragdoll, push, the replay grunt, the popup of a head shot) but earns no
// coins, counts for no mission and reports nothing to the level flow. It dies at most once.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/template.h"
#include "game/world/ragdoll_controller.h"
#include "game/world/world_playback.h"

namespace Torvex {

class EnemyTwins;

class EnemyControllerPlayBack final : public engine::Component {
 public:
  // --- handed over by EnemyController at onPlayBack ---
  bool run = false;  // walk animation at run value
  std::shared_ptr<const engine::Template> headshotTextPrefab;
  engine::Ref<engine::GameObject> headshotTextSpawnPoint;
  engine::Ref<engine::GameObject> surfboardRef;        // surfing enemies only
  engine::Ref<engine::GameObject> surfboardParentRef;  // surfing enemies only
  engine::Ref<engine::GameObject> bodyPoint;           // identifies the enemy to golden bullets
  engine::Ref<engine::AudioSource> audioSource;        // only when the enemy has one
  std::shared_ptr<const engine::AudioClip> replayGrunt;
  bool isSurfing = false;

  // --- taken when the twin is created ---
  engine::Ref<RagdollController> ragdoll;
  engine::Ref<engine::Animator> anim;
  std::vector<engine::Ref<engine::Collider>> allCols;  // the object's and its descendants'

  // --- run-time state ---
  engine::Vec3 lastPos{};  // last position seen by the movement test
  // Real seconds since that position changed; starts as if long still.
  float stillSeconds = kReplayStillSecondsBeforeRest;
  bool dead = false;  // golden bullets read it

  // Falls as a ragdoll pushed by dir × magnitude, with the replay grunt. A second call does nothing.
  void Die(engine::Vec3 dir, float magnitude);
  // The "HEADSHOT!" popup with the head-shot coins, as in live play; nothing once dead.
  void HeadShot();
  // The "BODYSHOT!" popup; no part of the game calls it.
  void BodyShot();
  // Puts the board back under its parent at local position and rotation zero.
  void AttachSurfboard();

  static void Reflect(engine::TypeBuilder<EnemyControllerPlayBack>& t);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  friend class EnemyTwins;
  void ShowPopup(const char* label, bool headshot);

  bool noted_ = false;  // in the world's EnemyTwins
};

}  // namespace Torvex
