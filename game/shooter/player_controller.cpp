/*
 * Fires the level's shot, by the normal bullet or the golden gun, and hands over what the kill-cam
 * needs to repeat it. A tap enters through StartGameShootBullet, which starts the recording, puts
 * the bullet at the muzzle and switches it on. The golden gun runs two sequences instead: one
 * draws the gun, and its last step starts the other, which fires at the targets one by one. The
 * flags `shot`, `disabled` and `golden` decide whether a tap still counts. When the level manager
 * raises onPlayBack, the twin prepared in Start receives the effects, sounds and target list.
 */
#include "game/shooter/player_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/replay/replay_recorder.h"
#include "engine/scene/instantiate.h"
#include "game/flow/level_manager.h"
#include "game/progress/save_manager.h"
#include "game/shooter/camera_controller.h"
#include "game/shooter/golden_bullet_controller.h"
#include "game/shooter/player_controller_playback.h"
#include "game/world/spawn.h"
#include "game/world/world_playback.h"

namespace Torvex {

void PlayerController::Awake() {
  instance = this;
  // The character's own controller; on a rigged character it may sit on the model below.
  anim = GetComponentInChildren<engine::Animator>(true);
  // The shot's flash and the kill-cam's.
  PreparePooled(*this, "muzzleFlash", muzzleFlash, 2);
}

void PlayerController::Start() {
  if (LevelManager::instance) {
    connections_ += LevelManager::instance->onLose.Attach([this] { Disable(); });
    connections_ += LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
  }
  twin_ = PrepareTwin<PlayerControllerPlayBack>(gameObject());
}

void PlayerController::StartGameShootBullet() {
  // `shot` is set at the end of this method and no method of this class clears it, so the bullet
  // is fired once. `golden` blocks the tap as soon as the golden gun is chosen, before it has
  // fired.
  if (shot || disabled || golden) return;
  if (LevelManager::instance) LevelManager::instance->OnBulletShot();
  // Everything the kill-cam shows is recorded from this moment.
  engine::ReplayRecorder::For(world()).BeginRecording();
  // Moved while still hidden: ShootBullet switches the bullet on, and by then it has to be at the
  // muzzle. The camera is told after both, when there is an active bullet in place.
  ResetBulletPos();
  ShootBullet();
  if (CameraController::instance) CameraController::instance->OnBulletSpawn();
  shot = true;
}

void PlayerController::ResetBulletPos() {
  if (bullet && gunPoint) bullet->transform().SetPosition(gunPoint->transform().position());
}

void PlayerController::ShootBullet() {
  if (bullet) {
    // Straight along the gun.
    bullet->transform().SetLocalEulerAngles({0, 0, 0});
    // Switched on after the turn, so that whatever starts with the bullet finds its final heading.
    bullet->SetActive(true);
  }
  if (audioSource) {
    // The clip is set whatever the sound setting says; a stored value of 1 is what lets it play.
    audioSource->clip = slowMoFire;
    if (SaveManager::SoundOn() == 1) audioSource->Play();
  }
  if (gunPoint) SpawnPooled(*this, "muzzleFlash", muzzleFlash, gunPoint->transform().position());
}

void PlayerController::ResetBullet() {
  if (bullet) bullet->SetActive(false);
}

void PlayerController::Disable() { disabled = true; }

void PlayerController::OnPlayBack() {
  // The twin's fields are filled in the same call that takes it, because its Start reads them: it
  // plays `replayFire` or begins firing at `enemies`.
  auto& twin = TakeTwin(gameObject(), twin_);
  twin.muzzleFlash = muzzleFlash;
  twin.goldenBullet = goldenBullet;
  twin.goldenGunPoint = goldenGunPoint;
  twin.audioSource = audioSource;
  twin.replayFire = replayFire;
  // The list is copied, so the twin works with the targets as they stand now. Within this class
  // ShootGoldenBullets is what adds to it, and the twin fires in the same order.
  twin.enemies = enemies;
}

void PlayerController::GoldenExperience() {
  // Set before the draw begins, so that a tap while the gun is being drawn cannot fire the normal
  // bullet as well.
  golden = true;
  if (LevelManager::instance) LevelManager::instance->GoldenExperienceClicked();
  StartSequence("DrawGoldenGunCo", DrawGoldenGunCo());
}

namespace {

// Hangs a gun on a point with no offset or turn of its own, so that it sits exactly as the point
// does. If either reference is unset the gun stays where it is.
void Holster(const engine::Ref<engine::GameObject>& gun, const engine::Ref<engine::GameObject>& point) {
  if (!gun || !point) return;
  gun->SetParent(point.Get(), false);
  gun->transform().SetLocalPosition({});
  gun->transform().SetLocalEulerAngles({0, 0, 0});
}

}  // namespace

engine::Sequence PlayerController::DrawGoldenGunCo() {
  co_await engine::WaitEndOfFrame{};
  // The flag is up from the end of one frame to the end of the next, a short pulse that starts the
  // draw once and is not left standing to start it again.
  if (anim) anim->SetBool("DrawGun", true);
  co_await engine::WaitEndOfFrame{};
  if (anim) anim->SetBool("DrawGun", false);
  // Real time keeps the draw at one pace whatever the time scale. After 0.2 s both guns change
  // places in the same frame; 1.1 s later, 1.3 s in all, the firing starts.
  co_await engine::WaitRealSeconds{0.2f};
  Holster(redGun, gunHolderPoint);
  Holster(goldenGun, gunHandPoint);
  co_await engine::WaitRealSeconds{1.1f};
  StartSequence("ShootGoldenBullets", ShootGoldenBullets());
}

engine::Sequence PlayerController::ShootGoldenBullets() {
  engine::ReplayRecorder::For(world()).BeginRecording();
  if (LevelManager::instance) {
    LevelManager::instance->OnGoldenBulletShot();
    // Appended to what the list already holds. Without a level manager, just those earlier entries
    // are fired at.
    for (const auto& enemy : LevelManager::instance->enemies) enemies.push_back(enemy);
  }
  // By index: the list is the kill-cam's too, and stays as it is while the bullets fly.
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    if (audioSource) {
      audioSource->clip = slowMoFire;
      if (SaveManager::SoundOn() == 1) audioSource->Play();
    }
    // Without a golden muzzle point the flash and the bullet start from the character's own
    // position.
    const engine::Vec3 muzzle =
        goldenGunPoint ? goldenGunPoint->transform().position() : transform().position();
    SpawnPooled(*this, "muzzleFlash", muzzleFlash, muzzle);
    if (goldenBullet) {
      engine::GameObject& shot =
          engine::Instantiate(world(), *goldenBullet, muzzle, engine::Quat::Identity());
      // The locals `shot` and `golden` hide the members of the same names, so the flags are not
      // touched here. A bullet without a controller is still created but gets no target.
      if (auto* golden = shot.GetComponentInChildren<GoldenBulletController>(true))
        golden->ChaseEnemy(enemies[i].Get());
    }
    // The wait follows the last bullet too: four targets are fired at after 0, 0.5, 1.0 and 1.5 s,
    // and the sequence ends at 2.0 s.
    co_await engine::WaitRealSeconds{0.5f};
  }
}

void PlayerController::PlayEndAnim() { StartSequence("PlayEndAnimCo", PlayEndAnimCo()); }

engine::Sequence PlayerController::PlayEndAnimCo() {
  // The turn runs beside this sequence and has no end of its own, so it is started and not waited
  // for. `endAnimDone` follows after 0.4 + 2.75 = 3.15 s, with or without an animator.
  StartSequence("TurnPlayer", TurnPlayer());
  co_await engine::WaitSeconds{0.4f};
  if (anim) {
    anim->SetEnabled(true);
    anim->SetBool("BlowGun", true);
  }
  co_await engine::WaitSeconds{2.75f};
  endAnimDone = true;
}

engine::Sequence PlayerController::TurnPlayer() {
  // Face the camera. The fraction grows with the play time since the app started, so late in a run
  // the turn completes in one frame; the sequence ends with the scene.
  const engine::Quat target = engine::Quat::Euler(0, 180, 0);
  for (;;) {
    // At a play time of 0.4 s the fraction is 0.2, a fifth of the remaining turn in that frame.
    // From 2 s on it is clamped to 1, and each later pass just holds the target rotation.
    const float fraction = engine::Clamp01(0.5f * static_cast<float>(time().time));
    transform().SetRotation(engine::Slerp(transform().rotation(), target, fraction));
    co_await engine::WaitFrame{};
  }
}

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
  // The strings are the names by which content and scenarios reach the members, so a member may be
  // renamed but its string has to stay. Field marks design data, State marks run-time values.
  t.Field("gunPoint", &PlayerController::gunPoint)
      .Field("bullet", &PlayerController::bullet)
      .Field("muzzleFlash", &PlayerController::muzzleFlash)
      .Field("goldenBullet", &PlayerController::goldenBullet)
      .Field("goldenGunPoint", &PlayerController::goldenGunPoint)
      .Field("redGun", &PlayerController::redGun)
      .Field("goldenGun", &PlayerController::goldenGun)
      .Field("gunHandPoint", &PlayerController::gunHandPoint)
      .Field("gunHolderPoint", &PlayerController::gunHolderPoint)
      .Field("audioSource", &PlayerController::audioSource)
      .Field("slowMoFire", &PlayerController::slowMoFire)
      .Field("replayFire", &PlayerController::replayFire)
      .State("shot", &PlayerController::shot)
      .State("disabled", &PlayerController::disabled)
      .State("golden", &PlayerController::golden)
      .State("anim", &PlayerController::anim)
      .State("enemies", &PlayerController::enemies)
      .State("endAnimDone", &PlayerController::endAnimDone)
      .Operation("StartGameShootBullet", &PlayerController::StartGameShootBullet)
      .Operation("ResetBulletPos", &PlayerController::ResetBulletPos)
      .Operation("ShootBullet", &PlayerController::ShootBullet)
      .Operation("ResetBullet", &PlayerController::ResetBullet)
      .Operation("PlayEndAnim", &PlayerController::PlayEndAnim)
      .Operation("Disable", &PlayerController::Disable)
      .Operation("OnPlayBack", &PlayerController::OnPlayBack)
      .Operation("GoldenExperience", &PlayerController::GoldenExperience);
}

}  // namespace Torvex
