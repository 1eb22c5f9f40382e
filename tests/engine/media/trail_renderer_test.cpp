/*
 * Checks which positions a TrailRenderer keeps while its object moves, how long it keeps them and
 * what empties it. The fixture pairs the trail with a Mover, so a sample's z equals the number of
 * the frame that recorded it. A frame lasts 0.1 s unscaled, so with a time of 0.35 a sample
 * outlives three further frames and is gone on the fourth.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/media/trail_renderer.h"
#include "tests/engine/media/media_test_support.h"

namespace engine {
namespace {

using namespace media_test;

// Moves its object 1 unit along +z every frame.
class Mover : public Component {
 protected:
  void Update() override { transform().Translate({0, 0, 1}, Space::World); }
};

class TrailTest : public ::testing::Test {
 protected:
  // The member initialisers add the trail before this body adds the Mover, yet the first sample is
  // at z = 1: recording comes after the Mover's step.
  TrailTest() {
    bullet.AddComponent<Mover>();
    trail.time = 0.35f;
  }
  World world;
  GameObject& bullet = world.CreateObject("Bullet");
  TrailRenderer& trail = bullet.AddComponent<TrailRenderer>();
};

TEST_F(TrailTest, RecordsPositionsForItsTimeOldestFirst) {
  Frames(world, 3);
  ASSERT_EQ(trail.positionCount(), 3u);
  EXPECT_EQ(trail.GetPosition(0), (Vec3{0, 0, 1}));
  EXPECT_EQ(trail.GetPosition(2), (Vec3{0, 0, 3}));
  EXPECT_DOUBLE_EQ(trail.GetSample(2).time, world.time().time);

  Frames(world, 3);  // samples older than 0.35 s fall off
  ASSERT_EQ(trail.positionCount(), 4u);
  EXPECT_EQ(trail.GetPosition(0), (Vec3{0, 0, 3}));
  EXPECT_EQ(trail.GetPosition(3), (Vec3{0, 0, 6}));
}

TEST_F(TrailTest, ExpiresInScaledTime) {
  world.SetTimeScale(0.1f);
  Frames(world, 20);  // 0.2 s of scaled time: nothing has expired yet
  EXPECT_EQ(trail.positionCount(), 20u);
}

TEST_F(TrailTest, StopsAddingWhenNotEmittingAndClearDropsAll) {
  Frames(world, 2);
  trail.emitting = false;
  Frames(world, 2);
  // The older sample is 0.3 s old here, still inside 0.35.
  EXPECT_EQ(trail.positionCount(), 2u);
  EXPECT_EQ(trail.GetPosition(1), (Vec3{0, 0, 2}));
  Frames(world, 3);
  EXPECT_EQ(trail.positionCount(), 0u);

  trail.emitting = true;
  Frames(world, 2);
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0u);
  Frames(world, 1);
  ASSERT_EQ(trail.positionCount(), 1u);
  EXPECT_EQ(trail.GetPosition(0), (Vec3{0, 0, 10}));
}

TEST_F(TrailTest, SkipsTinyMovesAndGivesWayWhenFull) {
  GameObject& still = world.CreateObject("Still");
  TrailRenderer& t = still.AddComponent<TrailRenderer>();
  Frames(world, 5);
  EXPECT_EQ(t.positionCount(), 1u);

  trail.time = 1000;
  Frames(world, static_cast<int>(TrailRenderer::kMaxSamples) + 10);
  ASSERT_EQ(trail.positionCount(), TrailRenderer::kMaxSamples);
  // With one unit per frame, this span means neighbouring samples are one frame apart, with no gap
  // between them.
  EXPECT_EQ(trail.GetPosition(TrailRenderer::kMaxSamples - 1).z - trail.GetPosition(0).z,
            static_cast<float>(TrailRenderer::kMaxSamples - 1));
}

}  // namespace
}  // namespace engine
