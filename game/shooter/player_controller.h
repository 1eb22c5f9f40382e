#pragma once
// The player's character with its gun. It owns the level's one bullet (a scene object waiting hidden
// at the gun), fires it when the player taps, starts the recording the kill-cam replays, and plays
// the character's end animation before the follow-up screens of a won level.
//
//   ready (bullet hidden at the gun) → fired → disabled (onLose) or replaying (onPlayBack)
//                                           → end animation → endAnimDone
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/scene/template.h"
#include "game/shooter/player_controller_playback.h"

namespace Torvex {

class PlayerController final : public engine::Component {
 public:
  static inline engine::Ref<PlayerController> instance;

  // --- level design data ---
  engine::Ref<engine::GameObject> gunPoint;  // muzzle of the normal gun; the bullet starts here
  engine::Ref<engine::GameObject> bullet;    // the level's bullet, hidden until fired
  std::shared_ptr<const engine::Template> muzzleFlash;
  std::shared_ptr<const engine::Template> goldenBullet;
  engine::Ref<engine::GameObject> goldenGunPoint;
  engine::Ref<engine::GameObject> redGun;
  engine::Ref<engine::GameObject> goldenGun;
  engine::Ref<engine::GameObject> gunHandPoint;
  engine::Ref<engine::GameObject> gunHolderPoint;
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> slowMoFire;  // the shot during play
  std::shared_ptr<const engine::AudioClip> replayFire;  // the shot during the kill-cam

  // --- run-time state ---
  std::vector<engine::Ref<engine::GameObject>> enemies;  // targets of the golden bullets
  bool endAnimDone = false;

  // Fires the bullet at the start of play (the tap-to-shoot control). A second tap, or one after the
  // level was lost, does nothing.
  void StartGameShootBullet();
  void ResetBulletPos();
  void ShootBullet();
  void ResetBullet();
  void PlayEndAnim();
  void Disable();
  void OnPlayBack();
  // The golden gun: the character draws it (about 1.3 s of real time), then fires one golden bullet
  // at every registered enemy and barrel, 0.5 s of real time apart, at time scale 0.5.
  void GoldenExperience();

  static void Reflect(engine::TypeBuilder<PlayerController>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Sequence PlayEndAnimCo();
  engine::Sequence TurnPlayer();
  engine::Sequence DrawGoldenGunCo();
  engine::Sequence ShootGoldenBullets();

  bool shot = false;
  bool disabled = false;
  bool golden = false;  // the golden gun fires instead of the bullet
  engine::Ref<engine::Animator> anim;
  engine::Connections connections_;
  engine::Ref<PlayerControllerPlayBack> twin_;  // made at the start, switched on at the kill-cam
};

}  // namespace Torvex
