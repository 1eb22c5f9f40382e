// The retry button: hidden until the shot, then a reload of the level; it leaves nothing attached to
// the level flow when it goes.
#include "game/screens/retry_level_canvas.h"
#include "tests/game/result_screens/result_screens_test_support.h"

namespace {

using result_screens_test::ResultScreenTest;
using Torvex::RetryLevelCanvas;

TEST_F(ResultScreenTest, TheRetryButtonShowsAtTheShotReloadsAndDetachesWhenRemoved) {
  const std::size_t attached = lm->onBulletShot.HandlerCount();
  engine::GameObject& canvas = world->CreateObject("RetryLevelCanvas");
  engine::GameObject& panel = world->CreateObject("Content", &canvas);
  auto& retry = canvas.AddComponent<RetryLevelCanvas>();
  retry.content = &panel;
  Frames(1);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(lm->onBulletShot.HandlerCount(), attached + 1);
  lm->OnBulletShot();
  EXPECT_TRUE(panel.activeSelf());

  retry.RetryLevel();
  EXPECT_GT(world->sequences().RunningCount(lm), 0u) << "the level flow's reload has begun";

  world->Destroy(canvas);
  Frames(1);
  EXPECT_EQ(lm->onBulletShot.HandlerCount(), attached);
}

}  // namespace
