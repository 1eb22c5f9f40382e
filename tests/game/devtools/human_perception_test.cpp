// What the human bot knows and when: sights recalled a reaction time late, targets kept in mind
// while out of sight, falls taken in even when seen for one frame, and seeded chances.
#include "game/devtools/human_perception.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Torvex::autopilot::HumanPerception;
using Torvex::autopilot::SeenTarget;

constexpr float kFrame = 1.0f / 60;

TEST(HumanPerception, RecallsWhatItSawAReactionTimeAgo) {
  HumanPerception eye(1);
  EXPECT_EQ(eye.Recall(0, 0.2f), nullptr) << "nothing seen yet";
  for (int frame = 0; frame < 30; ++frame) {
    const float now = static_cast<float>(frame) * kFrame;
    eye.Observe(now, {0, 0, now}, {0, 0, 1}, {});
  }
  const float now = 29 * kFrame;
  const HumanPerception::Sighting* seen = eye.Recall(now, 0.2f);
  ASSERT_NE(seen, nullptr);
  EXPECT_GE(now - seen->time, 0.2f);
  EXPECT_LT(now - seen->time, 0.2f + 1.5f * kFrame) << "the latest such sight";
  // Longer ago than it remembers: the oldest sight kept.
  EXPECT_FLOAT_EQ(eye.Recall(now, 5)->time, 0);
}

TEST(HumanPerception, KeepsTargetsInMindOutOfSightAndTakesInAFallSeenForOneFrame) {
  HumanPerception eye(1);
  const SeenTarget near{1, {0, 1, 5}, true}, far{2, {0, 1, 20}, true};
  const std::vector<SeenTarget> both{near, far}, fallen{{1, {0, 0.3f, 5}, false}, far};
  eye.Observe(0.0f, {}, {0, 0, 1}, both);
  eye.Observe(0.1f, {}, {0, 0, 1}, {});  // both out of sight
  engine::Vec3 target;
  ASSERT_NE(eye.Recall(0.4f, 0.2f), nullptr);
  ASSERT_TRUE(eye.NearestStanding({0, 1, 0}, target));
  EXPECT_EQ(target, near.position) << "remembered where it stood";
  const engine::Vec3 besides = near.position;
  ASSERT_TRUE(eye.NearestStanding({0, 1, 0}, target, &besides));
  EXPECT_EQ(target, far.position);

  eye.Observe(0.2f, {}, {0, 0, 1}, fallen);  // seen falling in one frame only
  eye.Observe(0.3f, {}, {0, 0, 1}, {});
  ASSERT_NE(eye.Recall(0.6f, 0.2f), nullptr);
  ASSERT_TRUE(eye.NearestStanding({0, 1, 0}, target));
  EXPECT_EQ(target, far.position) << "the fallen one is known to be down";
}

TEST(HumanPerception, TheSameSeedDrawsTheSameChancesWithinTheirRange) {
  HumanPerception a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const float x = a.Uniform(0.18f, 0.25f);
    EXPECT_EQ(x, b.Uniform(0.18f, 0.25f));
    EXPECT_GE(x, 0.18f);
    EXPECT_LT(x, 0.25f);
    differs = differs || x != c.Uniform(0.18f, 0.25f);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
