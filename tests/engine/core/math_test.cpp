/*
 * Checks vector, quaternion and scalar helpers against hand-worked results, which together fix the
 * conventions: degrees, forward along +z, up along +y, and roll applied first, then pitch, then
 * yaw. Rotations are mostly judged by where they send a vector or by the angle between them, so
 * rounding in the components does not matter. The scalar cases cover clamping and wrapping at 360
 * degrees.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct EulerCase {
  const char* what;
  Vec3 euler;
  Vec3 input;
  Vec3 expected;
};

// The combined cases fix the order. With pitch 90 and yaw 90, pitch first sends forward to down,
// which yaw leaves alone; yaw first would have ended at right.
TEST(Math, EulerTurnsAxesByTheWorldConventions) {
  const EulerCase cases[] = {
      {"yaw 90 turns forward into right", {0, 90, 0}, Vec3::Forward(), Vec3::Right()},
      {"yaw -90 turns forward into left", {0, -90, 0}, Vec3::Forward(), Vec3::Left()},
      {"pitch 90 points the nose down", {90, 0, 0}, Vec3::Forward(), Vec3::Down()},
      {"pitch -30 lifts the nose", {-30, 0, 0}, Vec3::Forward(), {0, 0.5f, 0.8660254f}},
      {"roll 90 turns up into left", {0, 0, 90}, Vec3::Up(), Vec3::Left()},
      {"yaw is outermost: pitch then yaw", {90, 90, 0}, Vec3::Forward(), Vec3::Down()},
      {"roll before yaw", {0, 90, 90}, Vec3::Right(), {0, 1, 0}},
      {"yaw 180", {0, 180, 0}, Vec3::Forward(), Vec3::Back()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(Quat::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 angles[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 0}, {45, 135, 200}, {0, 0, 0}, {89, 10, 0}};
  for (Vec3 e : angles) {
    Quat q = Quat::Euler(e);
    Quat back = Quat::Euler(q.EulerAngles());
    // Compares rotations, not angle triples, because different triples can describe the same turn.
    EXPECT_LT(Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    Vec3 out = q.EulerAngles();
    for (float v : {out.x, out.y, out.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
  }
}

TEST(Math, LookRotationFacesTheDirectionWithUpKept) {
  Quat q = Quat::LookRotation({1, 0, 0});
  ExpectNear(q * Vec3::Forward(), {1, 0, 0});
  ExpectNear(q * Vec3::Up(), {0, 1, 0});
  EXPECT_NEAR(q.EulerAngles().y, 90.0f, 1e-3f);

  Quat down = Quat::LookRotation({0, -1, 1});
  EXPECT_NEAR(down.EulerAngles().x, 45.0f, 1e-3f);  // nose down is positive pitch

  // Straight up has no unique answer, but must still look along it.
  ExpectNear(Quat::LookRotation({0, 1, 0}) * Vec3::Forward(), {0, 1, 0});
  // A zero direction has nothing to face, so the result is exactly the identity instead of NaNs
  // from a division by zero length.
  EXPECT_EQ(Quat::LookRotation({0, 0, 0}), Quat::Identity());
}

TEST(Math, SlerpAndRotateTowards) {
  Quat a = Quat::Euler(0, 0, 0), b = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Slerp(a, b, 0.5f).EulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(Slerp(a, b, 2.0f).EulerAngles().y, 90.0f, 1e-3f);  // clamped
  EXPECT_NEAR(SlerpUnclamped(a, b, 1.5f).EulerAngles().y, 135.0f, 1e-2f);
  EXPECT_NEAR(RotateTowards(a, b, 30).EulerAngles().y, 30.0f, 1e-3f);
  EXPECT_NEAR(Angle(RotateTowards(a, b, 400), b), 0.0f, 1e-3f);
  // The short way round even when the quaternions have opposite signs.
  Quat negB{-b.x, -b.y, -b.z, -b.w};
  // Negating all four components keeps the rotation but makes the dot product with a about -0.707.
  // Without a sign flip the blend would go 270 degrees the other way and read 225 at its middle.
  EXPECT_NEAR(Slerp(a, negB, 0.5f).EulerAngles().y, 45.0f, 1e-3f);
}

TEST(Math, VectorHelpers) {
  EXPECT_EQ(MoveTowards(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 3), (Vec3{3, 0, 0}));
  EXPECT_EQ(MoveTowards(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 3), (Vec3{1, 0, 0}));
  EXPECT_EQ(Lerp(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 1.5f), (Vec3{10, 0, 0}));
  EXPECT_NEAR(Angle(Vec3::Forward(), Vec3::Right()), 90.0f, 1e-4f);
  // The sign follows the axis: forward to right about up is positive, matching positive yaw.
  EXPECT_NEAR(SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(Vec3::Forward(), Vec3::Left(), Vec3::Up()), -90.0f, 1e-4f);
  EXPECT_NEAR(Distance({1, 2, 3}, {4, 6, 3}), 5.0f, 1e-6f);
  EXPECT_EQ(Vec3{}.Normalized(), Vec3{});
  EXPECT_NEAR(ClampMagnitude({3, 4, 0}, 1).Length(), 1.0f, 1e-6f);
}

TEST(Math, ScalarHelpers) {
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
  // 10 - 350 is -340, which wraps to the short way, +20.
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(Clamp01(-1), 0);
}

}  // namespace
}  // namespace engine
