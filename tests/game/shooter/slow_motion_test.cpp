// The bullet camera, bodies that ignore slow motion, the crosshair and the bullet's spin.
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/media/animator.h"
#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/shooter/bullet_rotator.h"
#include "game/shooter/crosshair_controller.h"
#include "game/shooter/ignore_slow_mo.h"
#include "tests/game/shooter/shooter_test_support.h"

namespace {

using shooter_test::ShooterTest;

// Fraction of the remaining gap to the bullet the camera closed in the last frame.
float ClosedFraction(engine::Vec3 before, engine::Vec3 after, engine::Vec3 bullet) {
  // Moving 0.1 towards a bullet 10 away gives 0.01. The camera must not already be at the bullet,
  // or this divides by zero.
  return engine::Distance(before, after) / engine::Distance(before, bullet);
}

TEST_F(ShooterTest, TheCameraStartsThreeUnitsBack) {
  // The fixture placed the camera at z 0, so the three units come from its own start-up.
  EXPECT_EQ(camera->transform().position(), (engine::Vec3{0, 2, -3}));
}

TEST_F(ShooterTest, TheCameraRidesTheBulletAtARealTimeRate) {
  Fire();
  ASSERT_FLOAT_EQ(world->timeScale(), 0.12f);
  // Frames of the same scaled length: at 0.12 the camera closes 8.3 times as much of the gap.
  const double scaledFrame = level_test::kFrame * 0.12;
  engine::Vec3 before = camera->transform().position();
  // Step takes real time, so this is one ordinary frame of 1/60 s, of which the world sees 0.002
  // s.
  world->Step(scaledFrame / 0.12);
  const float slow =
      ClosedFraction(before, camera->transform().position(), bulletObject->transform().position());
  // One real frame at speed 0.5 closes 0.0167 * 0.5 = 0.0083 of the gap.
  EXPECT_NEAR(slow, scaledFrame / 0.12 * 0.5, 1e-4);

  world->SetTimeScale(1);
  world->Step(scaledFrame);  // the frame the time scale changed in
  // Measured only after the changeover frame, so the old scale can't leak into the result.
  before = camera->transform().position();
  world->Step(scaledFrame);
  const float normal =
      ClosedFraction(before, camera->transform().position(), bulletObject->transform().position());
  // Here the real frame itself is just 0.002 s long, so the fraction is 0.001. That makes the
  // ratio below 0.0083 / 0.001 = 8.3.
  EXPECT_NEAR(normal, scaledFrame * 0.5, 1e-5);
  EXPECT_NEAR(slow / normal, 1 / 0.12, 0.05);

  // In real time the rate is the same at both time scales.
  before = camera->transform().position();
  world->Step(level_test::kFrame);
  const float realNormal =
      ClosedFraction(before, camera->transform().position(), bulletObject->transform().position());
  EXPECT_NEAR(realNormal, slow, 1e-4);
}

TEST_F(ShooterTest, TheCameraStaysWhereItIsOnceTheBulletIsRemoved) {
  Fire();
  Frames(5);
  lm->LoseGame();
  Frames(1);
  // The camera follows through this static, so the test first makes sure it really is empty.
  ASSERT_FALSE(Torvex::BulletController::instance);
  const engine::Vec3 resting = camera->transform().position();
  Frames(10);
  EXPECT_EQ(camera->transform().position(), resting);
}

TEST_F(ShooterTest, TheKillCamMoveFliesToTheViewpointAndSnapsThere) {
  // A second camera is needed because the fixture's has no Animator, and this one must have it
  // before the controller starts.
  auto& cameraObject = world->CreateObject("KillCam");
  auto& anim = cameraObject.AddComponent<engine::Animator>();
  auto& cam = cameraObject.AddComponent<Torvex::CameraController>();
  cam.playbackPoint = camera->playbackPoint;
  cam.speed = 2;
  Frames(1);
  // Turned away on purpose: the zero angles checked after the snap then prove that the rotation
  // was reset too.
  cameraObject.transform().SetRotation(engine::Quat::Euler(10, 40, 0));
  cam.OnBulletSpawn();
  RealSeconds(0.05);
  EXPECT_TRUE(anim.GetBool("View"));

  cam.OnAllKill();
  EXPECT_EQ(engine::InspectComponent(cam, "followBullet"), false);
  EXPECT_TRUE(anim.GetBool("PlayBack"));
  const engine::Vec3 start = cameraObject.transform().position();
  // The wait before the flight is 0.15 s, so the camera must not have moved yet.
  RealSeconds(0.12);
  EXPECT_EQ(cameraObject.transform().position(), start);  // still waiting

  const engine::Vec3 point = cam.playbackPoint->transform().position();
  float gap = engine::Distance(start, point);
  bool snapped = false;
  // The gap has to shrink in every frame until the position equals the viewpoint exactly. A camera
  // that only eased towards it would keep a small remainder and never pass. The 600 frames, ten
  // seconds, keep a failure from looping forever.
  for (int i = 0; i < 600 && !snapped; ++i) {
    Frames(1);
    const float now = engine::Distance(cameraObject.transform().position(), point);
    snapped = now == 0;
    if (!snapped) {
      EXPECT_LT(now, gap);
      gap = now;
    }
  }
  ASSERT_TRUE(snapped);
  EXPECT_EQ(cameraObject.transform().localEulerAngles(), (engine::Vec3{0, 0, 0}));
  Frames(5);
  EXPECT_EQ(cameraObject.transform().position(), point);

  // The end animation closes in on the shooter.
  cam.PlayEndAnim();
  EXPECT_TRUE(anim.GetBool("BlowGun"));
  ASSERT_TRUE(StepUntil(
      [&] {
        // Unlike the viewpoint, the shooter's position is not snapped to; the camera stops once it
        // is within 0.1, and the checks below make sure it then rests.
        return engine::Distance(cameraObject.transform().position(), player->transform().position()) <= 0.1f;
      },
      5));
  const engine::Vec3 arrived = cameraObject.transform().position();
  Frames(5);
  EXPECT_EQ(cameraObject.transform().position(), arrived);
}

TEST_F(ShooterTest, ACameraAlreadyAtTheViewpointSnapsInTheFrameTheWaitEnds) {
  const engine::Vec3 point = camera->playbackPoint->transform().position();
  // At 0.2 units the camera is already close enough to snap, so no flight adds to the measured
  // time.
  camera->transform().SetPosition(point + engine::Vec3{0.2f, 0, 0});
  camera->transform().SetRotation(engine::Quat::Euler(0, 30, 0));
  const double called = world->time().time;
  camera->OnAllKill();
  ASSERT_TRUE(StepUntil([&] { return camera->transform().position() == point; }, 1));
  // No shot was fired, so the world runs at normal speed and scaled time equals real time here.
  EXPECT_NEAR(world->time().time - called, 0.15, 2 * level_test::kFrame);
  EXPECT_EQ(camera->transform().localEulerAngles(), (engine::Vec3{0, 0, 0}));
}

TEST_F(ShooterTest, BodiesReleasedInSlowMotionAreSpedUpTwice) {
  auto& crate = world->CreateObject("Crate");
  auto& body = crate.AddComponent<engine::Rigidbody>();
  // Gravity and angular drag are off so that nothing but the component under test changes the
  // velocities.
  body.SetUseGravity(false);
  body.SetAngularDrag(0);
  crate.AddComponent<engine::BoxCollider>();
  auto& ignore = crate.AddComponent<Torvex::IgnoreSlowMo>();
  ignore.rb = &body;
  Frames(1);
  // The scale must be set before the call, as it supplies the factor: each change divides the
  // velocity by 0.12.
  world->SetTimeScale(0.12f);
  body.SetVelocity({1, 0, 0});
  body.SetAngularVelocity({0, 0.5f, 0});
  engine::InvokeOperation(ignore, "InvokeIgnoreSlowMo", nullptr);

  // The first change at 0.35 s of real time, the second 0.45 s later.
  RealSeconds(0.32);
  EXPECT_NEAR(body.velocity().x, 1, 1e-4);
  RealSeconds(0.05);
  // The clock is now at 0.37 s, past the first change: 1 / 0.12 = 8.33, and the spin goes from 0.5
  // to 4.17.
  EXPECT_NEAR(body.velocity().x, 1 / 0.12, 1e-3);
  EXPECT_NEAR(body.angularVelocity().y, 0.5 / 0.12, 1e-3);
  // This reaches 0.77 s, still before the second change at 0.80; the next step lands on 0.82.
  RealSeconds(0.40);
  EXPECT_NEAR(body.velocity().x, 1 / 0.12, 1e-3);
  RealSeconds(0.05);
  // Dividing twice gives 1 / 0.0144 = 69.4. The two further seconds show that no third change
  // follows.
  EXPECT_NEAR(body.velocity().x, 1 / (0.12 * 0.12), 1e-2);
  RealSeconds(2);
  EXPECT_NEAR(body.velocity().x, 1 / (0.12 * 0.12), 1e-2);
}

// Sets up a main camera at the origin with the target ten units straight ahead, so the expected
// screen positions can be worked out by hand. The marker and the animator start switched off,
// which lets a test see the crosshair turn them on.
class CrosshairTest : public ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    auto& eye = world->CreateObject("MainCamera");
    eye.transform().SetPosition({0, 0, 0});
    eye.AddComponent<engine::Camera>().isMain = true;

    auto& canvas = world->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    anim = &canvas.AddComponent<engine::Animator>();
    anim->SetEnabled(false);
    auto& marker = world->CreateObject("Marker", &canvas);
    marker.SetActive(false);
    rect = &marker.AddComponent<engine::RectTransform>();
    // Anchored to the lower left corner, the marker's anchoredPosition reads directly as screen
    // coordinates.
    rect->anchorMin = rect->anchorMax = {0, 0};
    target = &world->CreateObject("Target");
    target->transform().SetPosition({0, 0, 10});
  }
  Torvex::CrosshairController& AddCrosshair(bool showBeforeStart) {
    // The controller sits on the canvas, not on the marker: the marker starts inactive, and a
    // component on it would get no updates to show it with.
    auto& crosshair = rect->gameObject().parent()->AddComponent<Torvex::CrosshairController>();
    crosshair.showBeforeStart = showBeforeStart;
    crosshair.myRectTransform = rect;
    crosshair.currentTarget = target;
    crosshair.clampBorderSize = {40, 60};
    // The fields are filled before this frame because the controller starts in it.
    Frames(1);
    return crosshair;
  }
  engine::Animator* anim = nullptr;
  engine::RectTransform* rect = nullptr;
  engine::GameObject* target = nullptr;
};

TEST_F(CrosshairTest, TheMarkerAppearsWithSlowMotionAndFollowsItsTarget) {
  auto& crosshair = AddCrosshair(false);
  EXPECT_FALSE(rect->gameObject().activeSelf());
  Fire();
  EXPECT_TRUE(rect->gameObject().activeSelf());
  EXPECT_TRUE(anim->enabled());
  Frames(1);
  // The animator is sped up by the inverse of the time scale, 8.33 times, so it plays at its
  // normal pace in real time.
  EXPECT_NEAR(anim->speed, 1 / 0.12f, 1e-3);
  // Straight ahead: the middle of the screen.
  EXPECT_NEAR(rect->anchoredPosition.x, 540, 0.5f);
  EXPECT_NEAR(rect->anchoredPosition.y, 960, 0.5f);
  // The third coordinate is the depth in front of the camera, here the target's distance of ten.
  EXPECT_NEAR(crosshair.screenPoint.z, 10, 1e-3);
}

TEST_F(CrosshairTest, ATargetBeyondTheLeftEdgeIsClampedToTheBorder) {
  auto& crosshair = AddCrosshair(true);
  // The target is off the screen to the left and below, so both coordinates clamp, each to its own
  // border width.
  target->transform().SetPosition({-50, -80, 10});
  Frames(1);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 40);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 60);

  // Without clamping the marker goes where the projection puts it, which is negative on both axes.
  crosshair.clampToScreen = false;
  Frames(1);
  EXPECT_LT(rect->anchoredPosition.x, 0);
  EXPECT_LT(rect->anchoredPosition.y, 0);
}

TEST_F(ShooterTest, TheBulletModelSpinsWithTheWorldsTime) {
  auto& model = world->CreateObject("Model");
  auto& rotator = model.AddComponent<Torvex::BulletRotator>();
  rotator.rotateSpeed = 90;
  world->SetTimeScale(0.5f);
  Frames(60);  // 1 s of real time: 0.5 s of scaled time
  // 90 degrees a second over 0.5 scaled seconds is 45 degrees.
  EXPECT_NEAR(engine::Angle(model.transform().rotation(), engine::Quat::Euler(0, 0, 45)), 0, 0.1f);
  // The forward axis must not move, so the spin is purely about the model's own length.
  EXPECT_NEAR(engine::Dot(model.transform().forward(), engine::Vec3::Forward()), 1, 1e-5);
}

}  // namespace
