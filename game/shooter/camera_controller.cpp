/*
 * Moves the camera in stages by changing what drives it: LateUpdate while followBullet is set,
 * then one sequence for the flight to the kill-cam viewpoint and another for the approach to the
 * shooter. OnBulletSpawn begins the ride, OnAllKill ends it and starts the flight, and PlayEndAnim
 * stops a running replay before starting the approach. Each stage closes a fraction of the
 * remaining gap per frame, so the camera slows as it nears its goal.
 */
#include "game/shooter/camera_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/replay/replay_recorder.h"
#include "game/flow/level_manager.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/player_controller.h"
#include "game/shooter/real_time_step.h"

namespace Torvex {
namespace {
constexpr float kPlaybackArrival = 0.25f;  // units from the kill-cam viewpoint that count as there
constexpr float kPlayerArrival = 0.1f;
}  // namespace

void CameraController::Awake() {
  anim = GetComponentInChildren<engine::Animator>(true);
  instance = this;
}

void CameraController::Start() {
  // Tried only once: with no level manager at this point, OnAllKill runs only if something calls
  // it directly.
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onAllKill.Attach([this] { OnAllKill(); });
  engine::Vec3 position = transform().position();
  position.z -= 3;
  transform().SetPosition(position);
}

void CameraController::OnBulletSpawn() {
  followBullet = true;
  StartSequence("TriggerCamView", TriggerCamView());
}

engine::Sequence CameraController::TriggerCamView() {
  co_await engine::WaitSeconds{0.025f};
  if (anim) anim->SetBool("View", true);
}

void CameraController::LateUpdate() {
  // After the bullet's own move of this frame. A bullet removed after a loss leaves the camera where
  // it is.
  if (followBullet && BulletController::instance) HandleRotation();
}

void CameraController::HandleRotation() {
  const BulletController* bullet = BulletController::instance.Get();
  if (bullet == nullptr) return;
  // With speed 5 and a real frame of 0.02 s, f is 0.1, so a tenth of the gap in position and angle
  // closes this frame.
  const float f = RealFrameTime(time()) * speed;
  const engine::Transform& target = bullet->transform();
  transform().SetPosition(engine::Lerp(transform().position(), target.position(), f));
  transform().SetRotation(engine::Slerp(transform().rotation(), target.rotation(), f));
}

void CameraController::OnAllKill() {
  // Unless this is cleared, LateUpdate would go on pulling the camera towards the bullet during
  // the flight.
  followBullet = false;
  StartSequence("MoveToPlaybackPos", MoveToPlaybackPos());
  if (anim) anim->SetBool("PlayBack", true);
}

engine::Sequence CameraController::MoveToPlaybackPos() {
  co_await engine::WaitSeconds{0.15f};
  while (playbackPoint) {
    const engine::Vec3 point = playbackPoint->transform().position();
    if (engine::Distance(transform().position(), point) > kPlaybackArrival) {
      const float f = RealFrameTime(time()) * speed;
      transform().SetRotation(engine::Slerp(transform().rotation(), engine::Quat::Identity(), f));
      // Position closes five times as fast as rotation: at f = 0.08 the distance shrinks by 40% a
      // frame, from 10 units to under 0.25 in 8 frames. The turn still left by then is finished in
      // one step by the snap below.
      transform().SetPosition(engine::Lerp(transform().position(), point, f * 5));
      co_await engine::WaitFrame{};
    } else {
      transform().SetLocalEulerAngles({0, 0, 0});
      transform().SetPosition(point);
      co_return;
    }
  }
}

void CameraController::PlayEndAnim() {
  // The end shot takes over from the kill-cam: the recorder lets go of what it replayed, so the
  // shooter can turn to the camera and blow across his gun.
  if (auto* recorder = world().GetModule<engine::ReplayRecorder>(); recorder && recorder->isReplaying())
    recorder->StopPlayback();
  // KillCamDirector reads this flag each frame and lets go of the camera, leaving it to
  // MoveToPlayer.
  if (anim) anim->SetBool("BlowGun", true);
  StartSequence("MoveToPlayer", MoveToPlayer());
}

engine::Sequence CameraController::MoveToPlayer() {
  while (PlayerController::instance) {
    // Read again each frame, so the camera follows a shooter who moves; the loop ends if he is
    // gone.
    const engine::Vec3 player = PlayerController::instance->transform().position();
    if (engine::Distance(transform().position(), player) <= kPlayerArrival) co_return;
    // Scaled time: the world runs at normal speed by now.
    transform().SetPosition(engine::Lerp(transform().position(), player, time().deltaTime * 5));
    co_await engine::WaitFrame{};
  }
}

void CameraController::Reflect(engine::TypeBuilder<CameraController>& t) {
  t.Field("playbackPoint", &CameraController::playbackPoint)
      .Field("speed", &CameraController::speed)
      .State("followBullet", &CameraController::followBullet)
      .State("anim", &CameraController::anim)
      .Operation("OnBulletSpawn", &CameraController::OnBulletSpawn)
      .Operation("OnAllKill", &CameraController::OnAllKill)
      .Operation("PlayEndAnim", &CameraController::PlayEndAnim)
      .Operation("HandleRotation", &CameraController::HandleRotation);
}

}  // namespace Torvex
