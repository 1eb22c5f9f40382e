#pragma once
// The game camera: still at its start point (3 units back), then riding the bullet from the shot,
// flying to a fixed viewpoint for the kill-cam (from onAllKill), and closing in on the shooter for
// the end animation. Its animation parameters are set in that order: "View", "PlayBack", "BlowGun".
// Every move is scaled to real time, so it reads the same in slow motion.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/media/animator.h"

namespace Torvex {

class CameraController final : public engine::Component {
 public:
  static inline engine::Ref<CameraController> instance;

  // --- level design data ---
  engine::Ref<engine::GameObject> playbackPoint;  // the kill-cam viewpoint
  float speed = 5;                                // follow rate per real second

  void OnBulletSpawn();
  void OnAllKill();
  void PlayEndAnim();
  void HandleRotation();

  static void Reflect(engine::TypeBuilder<CameraController>& t);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Sequence TriggerCamView();
  engine::Sequence MoveToPlaybackPos();
  engine::Sequence MoveToPlayer();

  bool followBullet = false;
  engine::Ref<engine::Animator> anim;
  engine::Connections connections_;
};

}  // namespace Torvex
