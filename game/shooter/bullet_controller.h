#pragma once
// The level's one bullet: the thing the player steers. When it becomes active it slows the world to
// 0.12 while it keeps flying `speed` units per real second, and the finger bends its heading. What it
// touches decides the level: enemies and civilians die, heads count as head shots, the boss takes
// damage, and an obstacle ends the flight.
//
//   hidden at the gun → active (slow motion, handlers attached; once per bullet object)
//     → flying and steerable → stopped by an obstacle (hidden) | removed on onLose
//                            | replaying after onPlayBack (hits ignored, trail cleared, twin added)
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/scene/template.h"
#include "game/shooter/bullet_controller_playback.h"

namespace engine {
class Collider;
}

namespace Torvex {

class BulletController final : public engine::Component {
 public:
  static inline engine::Ref<BulletController> instance;

  // The steering sensitivity used when the remote variable "sensitivity" is missing or not a number.
  static constexpr float kDefaultSensitivity = 0.015f;
  static constexpr float kSlowMotionTimeScale = 0.12f;

  // --- level design data ---
  float speed = 40;         // scene units per real second
  float rotationSpeed = 5;  // how fast the heading follows the steering angles
  float xRotateSpeed = 1;   // gain of vertical finger movement (pitch)
  float yRotateSpeed = 1;   // gain of horizontal finger movement (yaw)
  float pushForce = 10;     // handed to whatever the bullet kills or hits
  float bossDamage = 1;
  std::shared_ptr<const engine::Template> bulletExplosionFX;
  engine::Ref<engine::GameObject> trailSkinParent;  // each child draws a trail
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> slowMoImpact;
  std::shared_ptr<const engine::AudioClip> replayImpact;
  std::shared_ptr<const engine::AudioClip> obstacleImpact;

  void OnPlayBack();
  void OnLose();
  void TurnOffTrail();
  void TurnOnTrail();
  void ResetRotationValues();
  void CalculatePerks();
  void HandleRotation();

  static void Reflect(engine::TypeBuilder<BulletController>& t);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void SetPushDirection();
  void PlayImpact(const std::shared_ptr<const engine::AudioClip>& clip);
  void HitLiveTarget(engine::GameObject& other);
  void HitObstacle();
  // Stops the bullet when it has flown out of the level's bounds; true when it did.
  bool LeftTheLevel();

  float androidSpeedMult = kDefaultSensitivity;
  bool fingerDown = false;
  float lookAngle = 0;  // accumulated yaw, degrees
  float tiltAngle = 0;  // accumulated pitch, degrees
  engine::Vec3 destination{};
  engine::Vec3 dir{};  // push direction of the latest hit
  bool playback = false;
  bool disabled = false;
  engine::Connections connections_;
  engine::Ref<BulletControllerPlayBack> twin_;  // made when first shown, switched on at the kill-cam
};

// The remote "sensitivity" text as a steering sensitivity: the number it holds, or the default when
// it is empty, not a number, or not finite.
float ParseSensitivity(std::string_view text);

}  // namespace Torvex
