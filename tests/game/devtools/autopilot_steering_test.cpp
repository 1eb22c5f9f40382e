// The autopilot's flight plan and finger arithmetic, without a world.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/devtools/autopilot_steering.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace Torvex::autopilot;

TEST(AutopilotSteering, GainFollowsTheBulletsSteeringRule) {
  // Remote sensitivity 0.03, store sensitivity 0.5, a 0.02 s fixed step at time scale 0.12: a
  // 10-pixel drag with yRotateSpeed 1 turns the look angle by 0.05°.
  const SteeringGain gain = GainOf(0.02f, 0.12f, 0.03f, 0.5f, /*x*/ 2, /*y*/ 1);
  EXPECT_NEAR(gain.yawPerPixel * 10, 0.05f, 1e-6f);
  EXPECT_NEAR(gain.pitchPerPixel * 10, 0.10f, 1e-6f);
  EXPECT_EQ(GainOf(0.02f, 0, 0.03f, 0.5f, 1, 1).yawPerPixel, 0);  // a frozen world does not steer
}

TEST(AutopilotSteering, FingerMoveInvertsTheGainAndRespectsTheFingersSpeed) {
  const SteeringGain gain{0.1f, 0.2f};
  const Vec2 small = FingerMoveFor(0, 0, 2, 1, gain, 60);
  EXPECT_NEAR(small.x, 20, 1e-4f);
  EXPECT_NEAR(small.y, -5, 1e-4f);  // more tilt (nose down) means the finger goes down
  const Vec2 large = FingerMoveFor(0, 0, -90, -30, gain, 60);
  EXPECT_FLOAT_EQ(large.x, -60);
  EXPECT_FLOAT_EQ(large.y, 60);
}

TEST(AutopilotSteering, AnglesFollowTheWorldsConventions) {
  EXPECT_NEAR(YawOf({1, 0, 0}), 90, 1e-4f);
  EXPECT_NEAR(YawOf({0, 0, -1}), 180, 1e-4f);
  EXPECT_NEAR(PitchOf({0, -1, 1}), 45, 1e-4f);  // nose down is positive
  const Vec3 heading = HeadingOf(30, -10);
  EXPECT_NEAR(YawOf(heading), 30, 1e-4f);
  EXPECT_NEAR(PitchOf(heading), -10, 1e-4f);

  struct Case {
    float angle, reference, expected;
  };
  for (const Case& c : {Case{350, 0, -10}, Case{10, 720, 730}, Case{-170, 170, 190}, Case{45, 40, 45}}) {
    EXPECT_NEAR(NearestEquivalentAngle(c.angle, c.reference), c.expected, 1e-3f)
        << c.angle << " near " << c.reference;
  }
}

TEST(AutopilotSteering, SegmentBoxTest) {
  const Box box{{-1, 0, 4}, {1, 2, 5}};
  struct Case {
    Vec3 a, b;
    bool hits;
  };
  const Case cases[] = {
      {{0, 1, 0}, {0, 1, 10}, true},       // straight through
      {{0, 1, 0}, {0, 1, 3.9f}, false},    // stops short
      {{2, 1, 0}, {2, 1, 10}, false},      // passes beside
      {{0, 3, 0}, {0, 3, 10}, false},      // passes over
      {{-3, 1, 0}, {3, 1, 9}, true},       // crosses diagonally
      {{0, 1, 4.5f}, {0, 1, 4.6f}, true},  // inside
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentHitsBox(c.a, c.b, box), c.hits);
}

Flight FlightAt(Vec3 position, float yaw) {
  Flight flight;
  flight.position = position;
  flight.yaw = yaw;
  flight.speed = 20;
  flight.turnRate = 300;
  flight.frameSeconds = 1.0f / 60;
  return flight;
}

TEST(AutopilotSteering, PlanGoesStraightWhenClearAndAroundAWallOtherwise) {
  const Flight flight = FlightAt({0, 1, 0}, 0);
  const Vec3 target{0, 1, 20};
  EXPECT_NEAR(PlanYaw(flight, target, {}), 0, 1e-4f);
  // A box behind the target changes nothing.
  EXPECT_NEAR(PlanYaw(flight, target, {Box{{-2, 0, 22}, {2, 3, 23}}}), 0, 1e-4f);

  // A wall across the way: the plan turns aside far enough to pass its end.
  const std::vector<Box> wall{Box{{-2, 0, 4}, {2, 3, 4.5f}}};
  const float yaw = PlanYaw(flight, target, wall);
  EXPECT_GT(std::abs(yaw), 25);
  EXPECT_LT(std::abs(yaw), 60);
}

TEST(AutopilotSteering, ATurnWhoseArcSweepsThroughAWallIsNotTaken) {
  // Heading +z with the target off to the left: the direct turn's arc runs into a wall on the left.
  const Flight flight = FlightAt({0, 1, 0}, 0);
  const Vec3 target{-6, 1, 6};
  EXPECT_NEAR(PlanYaw(flight, target, {}), -45, 1e-3f);
  const std::vector<Box> wall{Box{{-1.6f, 0, 1}, {-0.8f, 3, 4}}};
  const float yaw = PlanYaw(flight, target, wall);
  EXPECT_GT(yaw, -45 + 1);
}

TEST(AutopilotSteering, ATargetTooCloseToTurnToIsLeftBehindFirst) {
  // Flying away from a target two units behind: turning at once would circle it.
  const Flight flight = FlightAt({0, 1, 0}, 180);
  EXPECT_NEAR(PlanYaw(flight, {0, 1, 2}, {}), 180, 1e-4f);
  // Far enough away, it turns back.
  EXPECT_NEAR(std::remainder(PlanYaw(flight, {0, 1, 30}, {}), 360.0f), 0, 1e-3f);
}

}  // namespace
