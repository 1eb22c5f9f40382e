/*
 * Gives the kill-cam its gunshot, or fires the golden bullets a second time. Start chooses between
 * the two by `ggPressed` of the golden gun screen: the normal shot needs just its sound here,
 * while the golden one runs a sequence through the target list. Both use fields that
 * PlayerController::OnPlayBack fills beforehand.
 */
#include "game/shooter/player_controller_playback.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "game/progress/save_manager.h"
#include "game/shooter/golden_bullet_controller.h"
#include "game/shops/golden_gun_canvas.h"
#include "game/world/spawn.h"

namespace Torvex {
namespace {

engine::GameObject* Create(engine::World& world, const std::shared_ptr<const engine::Template>& tmpl,
                           engine::Vec3 position) {
  // An unset template and one with broken content both come back as null, so the caller needs a
  // single check.
  if (!tmpl) return nullptr;
  try {
    return &engine::Instantiate(world, *tmpl, position, engine::Quat::Identity());
  } catch (const engine::ContentError& e) {
    // A broken effect costs that effect, not the replay.
    engine::log::Error("PlayerControllerPlayBack: cannot create '" + tmpl->path + "': " + e.what());
    return nullptr;
  }
}

}  // namespace

// The frame after onPlayBack: the replay recorder has already begun playing the shot back.
void PlayerControllerPlayBack::Start() {
  if (audioSource) {
    // Enabled and given the replay's clip before the branch below, as both ways play through this
    // source.
    audioSource->SetEnabled(true);
    audioSource->clip = replayFire;
  }
  // Without a golden gun screen the shot counts as a normal one.
  if (GoldenGunCanvas::instance && GoldenGunCanvas::instance->ggPressed) {
    GoldenExperience();
  } else {
    PlayFire();
  }
}

void PlayerControllerPlayBack::PlayFire() {
  if (audioSource && SaveManager::SoundOn() == 1) audioSource->Play();
}

void PlayerControllerPlayBack::GoldenExperience() {
  StartSequence("ShootGoldenBullets", ShootGoldenBullets());
}

// The golden bullets are fired anew for the replay and hit the enemies' twins.
engine::Sequence PlayerControllerPlayBack::ShootGoldenBullets() {
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    PlayFire();
    const engine::Vec3 muzzle =
        goldenGunPoint ? goldenGunPoint->transform().position() : transform().position();
    SpawnPooled(*this, "muzzleFlash", muzzleFlash, muzzle);
    if (engine::GameObject* bullet = Create(world(), goldenBullet, muzzle)) {
      if (auto* golden = bullet->GetComponentInChildren<GoldenBulletController>(true)) {
        golden->ChaseEnemy(enemies[i].Get());
        // Changes this one bullet, not the shared template: a speed of 10 becomes 30 here, while
        // other bullets made from the template keep 10.
        golden->speed *= kReplayGoldenSpeedFactor;
      }
    }
    // Waited even if the bullet could not be created, so a failure leaves the rhythm alone. Four
    // targets take 4 × 0.25 = 1 s of real time.
    co_await engine::WaitRealSeconds{kReplayGoldenInterval};
  }
}

void PlayerControllerPlayBack::Reflect(engine::TypeBuilder<PlayerControllerPlayBack>& t) {
  // These are State and not Field entries because PlayerController supplies the values at run
  // time.
  t.State("muzzleFlash", &PlayerControllerPlayBack::muzzleFlash)
      .State("goldenBullet", &PlayerControllerPlayBack::goldenBullet)
      .State("goldenGunPoint", &PlayerControllerPlayBack::goldenGunPoint)
      .State("enemies", &PlayerControllerPlayBack::enemies)
      .State("audioSource", &PlayerControllerPlayBack::audioSource)
      .State("replayFire", &PlayerControllerPlayBack::replayFire)
      .Operation("GoldenExperience", &PlayerControllerPlayBack::GoldenExperience);
}

}  // namespace Torvex
