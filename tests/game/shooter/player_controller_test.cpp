// The shooter: firing once, the recording the kill-cam replays, the shot sound and flash, the end
// animation and the hand-over to the kill-cam twin.
#include "engine/core/reflect.h"
#include "engine/media/animator.h"
#include "engine/replay/replay_recorder.h"
#include "game/shooter/player_controller_playback.h"
#include "tests/game/shooter/shooter_test_support.h"

namespace {

using shooter_test::ShooterTest;
using Torvex::SaveManager;

TEST_F(ShooterTest, TwoTapsFireOneBulletAndStartOneRecording) {
  // Both taps arrive without a frame in between, so the first call must itself mark the shot as
  // taken. Waiting for an update to do it would let the second bullet out.
  engine::InvokeOperation(*player, "StartGameShootBullet", nullptr);
  engine::InvokeOperation(*player, "StartGameShootBullet", nullptr);
  EXPECT_EQ(trace.Count("event", "onBulletShot"), 1);
  EXPECT_TRUE(engine::ReplayRecorder::For(*world).isRecording());
  EXPECT_TRUE(bulletObject->activeSelf());
  // The player stands at the origin, so the bullet's world position equals the gun point's local
  // offset.
  EXPECT_EQ(bulletObject->transform().position(), (engine::Vec3{0, 1.5f, 0.5f}));
  EXPECT_EQ(bulletObject->transform().localEulerAngles(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(engine::InspectComponent(*camera, "followBullet"), true);
  EXPECT_EQ(engine::InspectComponent(*player, "shot"), true);

  ASSERT_EQ(trace.Count("spawn", "effects/MuzzleFlash"), 1);
  int fires = 0;
  // Only the firing clip is counted, so another sound in the trace can't disturb the result.
  for (const auto& r : trace.Of("sound")) fires += r.fields.at("clip") == "audio/slowmo_fire.wav" ? 1 : 0;
  EXPECT_EQ(fires, 1);

  // The shot is announced first, then the bullet slows the world in its start-up.
  Frames(1);
  EXPECT_LT(trace.IndexOf("event", "onBulletShot"), trace.IndexOf("timescale", "0.12"));
  EXPECT_LT(trace.IndexOf("timescale", "0.12"), trace.IndexOf("event", "onSlowMo"));
}

TEST_F(ShooterTest, ATapAfterTheLossDoesNothing) {
  lm->LoseGame();
  // The loss is already in force when the tap comes. The checks cover each visible effect of a
  // shot: the event, the bullet's activation and the recording.
  player->StartGameShootBullet();
  EXPECT_EQ(trace.Count("event", "onBulletShot"), 0);
  EXPECT_FALSE(bulletObject->activeSelf());
  EXPECT_FALSE(engine::ReplayRecorder::For(*world).isRecording());
}

TEST_F(ShooterTest, WithSoundOffTheShotIsSilentButFlashes) {
  SaveManager::SetSoundOn(0);
  Fire();
  EXPECT_TRUE(trace.Of("sound").empty());
  EXPECT_EQ(trace.Count("spawn", "effects/MuzzleFlash"), 1);
  // The setting suppresses playback only; the clip is still assigned to the source.
  EXPECT_EQ(player->audioSource->clip, player->slowMoFire);
}

TEST_F(ShooterTest, TheEndAnimationTurnsToTheCameraAndEndsAfterThreePointOneFiveSeconds) {
  // The character takes its animation controller when it is created.
  auto& character = world->CreateObject("Character");
  auto& anim = character.AddComponent<engine::Animator>();
  // Disabled up front, so that finding it enabled later proves PlayEndAnim did it.
  anim.SetEnabled(false);
  auto& shooter = character.AddComponent<Torvex::PlayerController>();
  Frames(1);

  shooter.PlayEndAnim();
  // The checks at 0.35 s and 0.45 s bracket the moment the animation starts. Neither pins the
  // exact frame.
  RealSeconds(0.35);
  EXPECT_FALSE(anim.GetBool("BlowGun"));
  RealSeconds(0.1);
  EXPECT_TRUE(anim.enabled());
  EXPECT_TRUE(anim.GetBool("BlowGun"));
  // Subtracting the 0.45 s already spent brings the total to 3.1 s, just before the end. The
  // following 0.05 s reaches 3.15, and two frames allow for waits that end on frame boundaries.
  RealSeconds(3.1 - 0.45);
  EXPECT_FALSE(shooter.endAnimDone);
  RealSeconds(0.05 + 2 * level_test::kFrame);
  EXPECT_TRUE(shooter.endAnimDone);
  // Faced about: yaw 180.
  EXPECT_NEAR(engine::Angle(character.transform().rotation(), engine::Quat::Euler(0, 180, 0)), 0, 0.5f);
}

TEST_F(ShooterTest, TheKillCamTwinIsHandedWhatTheReplayNeeds) {
  auto& target = world->CreateObject("Target");
  // The target is listed before the event is raised, because the twin is handed the list at that
  // point.
  player->enemies.emplace_back(&target);
  Fire();
  // The fixture adds no twin, so the one found below comes from the player's own handling of this
  // event. No frame runs in between, so its fields must be filled during the raise.
  lm->onPlayBack.Raise();
  auto* twin = player->gameObject().GetComponent<Torvex::PlayerControllerPlayBack>();
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->muzzleFlash, player->muzzleFlash);
  EXPECT_EQ(twin->audioSource, player->audioSource);
  EXPECT_EQ(twin->replayFire, player->replayFire);
  ASSERT_EQ(twin->enemies.size(), 1u);
  EXPECT_EQ(twin->enemies[0].Get(), &target);
}

}  // namespace
