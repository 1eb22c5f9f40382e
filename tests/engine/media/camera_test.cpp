/*
 * Checks the camera's mapping between world, viewport and screen, in perspective and orthographic
 * views, and the choice of the main camera. The expected pixels are worked out by hand from the
 * default 60° vertical view on a 1080×1920 screen. Other tests compare the camera's methods with
 * each other: screen points are turned back into world points, and the matrices are held against
 * WorldToViewportPoint. The last test follows Camera::main as cameras and worlds come and go.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/media/camera.h"
#include "tests/engine/media/media_test_support.h"

namespace engine {
namespace {

// Compares each component on its own. Callers widen the tolerance where the expected pixels are
// rounded to three decimals.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The camera starts at the origin looking along +z, which the projection tests rely on.
class CameraTest : public ::testing::Test {
 protected:
  World world;
  GameObject& object = world.CreateObject("Main Camera");
  Camera& camera = object.AddComponent<Camera>();
};

// tan(30°) = 0.577350; the 1080×1920 screen's aspect is 0.5625.
TEST_F(CameraTest, ProjectsToPixelsOfThePortraitScreen) {
  // Screen points have y running upwards from the bottom edge, and z is the distance in front of
  // the camera in world units.
  ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {540, 960, 10});
  // The top edge of the 60° vertical view, and the right edge.
  ExpectNear(camera.WorldToScreenPoint({0, 5.773503f, 10}), {540, 1920, 10});
  // The half width at distance 10 is 10 × 0.577350 × 0.5625 = 3.247595.
  ExpectNear(camera.WorldToScreenPoint({3.247595f, 0, 10}), {1080, 960, 10});
  ExpectNear(camera.WorldToScreenPoint({-3.247595f, -5.773503f, 10}), {0, 0, 10});
  // x: 1 / (5 × 0.57735 × 0.5625) = 0.615840 → 540 × 1.615840; y: 2 / (5 × 0.57735) = 0.692820 → 960
  // × 1.692820.
  ExpectNear(camera.WorldToScreenPoint({1, 2, 5}), {872.554f, 1625.107f, 5}, 1e-2f);
}

TEST_F(CameraTest, FollowsTheCamerasPoseAndPixelSize) {
  object.transform().SetPosition({0, 1, -10});
  ExpectNear(camera.WorldToScreenPoint({0, 1, 0}), {540, 960, 10});

  // A yaw of 90° looks along +x, with its right along −z.
  object.transform().SetPosition({0, 0, 0});
  object.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(camera.WorldToScreenPoint({10, 0, 0}), {540, 960, 10});
  // The point lies 1 to the right: 1 / (10 × 0.577350 × 0.5625) = 0.307920, and 540 × 1.307920 =
  // 706.277.
  ExpectNear(camera.WorldToScreenPoint({10, 0, -1}), {706.277f, 960, 10}, 1e-2f);

  object.transform().SetEulerAngles({0, 0, 0});
  // The aspect follows the pixel size. At 200×100 it is 2, so the right edge at distance 10 moves
  // out to 10 × 0.577350 × 2 = 11.547005.
  camera.SetPixelSize({200, 100});
  ExpectNear(camera.WorldToScreenPoint({0, 5.773503f, 10}), {100, 100, 10});
  ExpectNear(camera.WorldToScreenPoint({11.547005f, 0, 10}), {200, 50, 10});
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorld) {
  object.transform().SetPosition({2, 3, -4});
  object.transform().SetEulerAngles({15, -30, 5});
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 2, 3}, Vec3{-5, 4, 20}, Vec3{2, 3, 100}}) {
    // The z of the screen point carries the distance; without it a pixel would stand for a whole
    // ray and could not be turned back into one point.
    const Vec3 screen = camera.WorldToScreenPoint(p);
    ExpectNear(camera.ScreenToWorldPoint(screen), p, 1e-3f);
  }
  camera.orthographic = true;
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 2, 3}})
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p);
}

TEST_F(CameraTest, RaysStartOnTheNearPlane) {
  const Ray centre = camera.ScreenPointToRay({540, 960, 0});
  ExpectNear(centre.origin, {0, 0, 0.3f});
  ExpectNear(centre.direction, {0, 0, 1});
  const Ray top = camera.ScreenPointToRay({540, 1920, 0});
  // The top edge rises by tan(30°) for each unit forward, and directions are of unit length. The
  // ray starts where that line meets the near plane at z = 0.3.
  ExpectNear(top.direction, Vec3{0, 0.577350f, 1}.Normalized());
  ExpectNear(top.GetPoint(0), {0, 0.3f * 0.577350f, 0.3f});

  camera.orthographic = true;
  const Ray flat = camera.ScreenPointToRay({540, 1920, 0});
  // In an orthographic view the pixel shifts the ray's origin and leaves its direction alone; the
  // top edge is 5 up at the default size.
  ExpectNear(flat.origin, {0, 5, 0.3f});
  ExpectNear(flat.direction, {0, 0, 1});
}

TEST_F(CameraTest, OrthographicViewsAreOrthographicSizeHigh) {
  camera.orthographic = true;
  camera.orthographicSize = 5;
  ExpectNear(camera.WorldToScreenPoint({0, 5, 7}), {540, 1920, 7});
  // orthographicSize is half the view's height, so the half width is 5 × 0.5625 = 2.8125.
  // Distances 7 and 70 show that depth does not change the scale.
  ExpectNear(camera.WorldToScreenPoint({2.8125f, 0, 70}), {1080, 960, 70});
}

TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
  object.transform().SetPosition({1, 2, -3});
  object.transform().SetEulerAngles({10, 20, 0});
  // The view matrix is applied first, so it stands on the right.
  const Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  for (Vec3 p : {Vec3{0, 0, 5}, Vec3{2, -1, 8}, Vec3{-3, 4, 30}}) {
    const Vec3 ndc = viewProjection.MultiplyPoint(p);
    const Vec3 viewport = camera.WorldToViewportPoint(p);
    // Normalised coordinates run from −1 to 1 and viewport ones from 0 to 1, hence (ndc + 1) / 2.
    EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-4);
    EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-4);
  }
  // Depth runs from −1 at the near plane to 1 at the far plane.
  object.transform().SetPosition({0, 0, 0});
  object.transform().SetEulerAngles({0, 0, 0});
  const Mat4 vp = camera.projectionMatrix() * camera.worldToCameraMatrix();
  EXPECT_NEAR(vp.MultiplyPoint({0, 0, 0.3f}).z, -1, 1e-4);
  EXPECT_NEAR(vp.MultiplyPoint({0, 0, 1000}).z, 1, 1e-4);
  // Camera space keeps +z as forward, with no sign flip: a point 7 ahead stays at z = 7.
  ExpectNear(camera.worldToCameraMatrix().MultiplyPoint({0, 0, 7}), {0, 0, 7});
}

// Camera::main is static and searches the current world. Among cameras marked main it takes the
// one created first, passing over disabled components and inactive objects.
TEST(CameraMain, IsTheFirstEnabledCameraMarkedMain) {
  World world;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& side = world.CreateObject("Side").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject& mainObject = world.CreateObject("Main");
  Camera& first = mainObject.AddComponent<Camera>();
  first.isMain = true;
  Camera& second = world.CreateObject("Second").AddComponent<Camera>();
  second.isMain = true;
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  side.isMain = true;
  EXPECT_EQ(Camera::main(), &side);

  {
    // The newer world has no cameras, so the outer one's must not be found; when the scope ends,
    // the outer world is current again.
    World other;  // the current world while it lives
    EXPECT_EQ(Camera::main(), nullptr);
  }
  EXPECT_EQ(Camera::main(), &side);
  // Removal is immediate, so no frame is needed before the camera stops being found.
  world.DestroyImmediate(side.gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
