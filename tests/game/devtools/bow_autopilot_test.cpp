// The bow autopilot's arc: the flatter launch angle that lands a shot at a given distance and height.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/devtools/bow_autopilot.h"

namespace {

// Where a shot at `degrees` above level with `speed` is, in height, after covering `distance`.
float HeightAt(float speed, float degrees, float distance, float g) {
  const float a = degrees * std::numbers::pi_v<float> / 180;
  const float t = distance / (speed * std::cos(a));
  return speed * std::sin(a) * t - 0.5f * g * t * t;
}

TEST(BowAutopilot, TheLaunchAngleLandsTheShotOnTheTarget) {
  struct Case {
    float speed, distance, height;
  } cases[] = {{18, 10, 0}, {18, 20, -0.5f}, {18, 8, 1}, {30, 25, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const float angle = Torvex::BowAutopilot::LaunchElevation(c.speed, c.distance, c.height, 9.81f);
    EXPECT_LT(angle, 45) << "the flatter of the two arcs";
    EXPECT_NEAR(HeightAt(c.speed, angle, c.distance, 9.81f), c.height, 1e-2f);
  }
  EXPECT_FLOAT_EQ(Torvex::BowAutopilot::LaunchElevation(5, 100, 0, 9.81f), 45) << "out of reach";
  EXPECT_NEAR(Torvex::BowAutopilot::LaunchElevation(10, 5, 5, 0), 45, 1e-4f) << "no gravity: straight at it";
}

}  // namespace
