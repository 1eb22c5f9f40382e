// The loop sleeps what is left of a frame at the target frame rate.
#include "app/desktop/frame_pacer.h"

#include <gtest/gtest.h>

namespace app::desktop {
namespace {

TEST(FramePacerTest, SleepsTheRestOfTheFrameAtTheTargetRate) {
  struct Case {
    double elapsed;
    int target;
    double sleep;
  };
  const Case cases[] = {
      {0.001, 300, 1.0 / 300 - 0.001},  // the game's 300 fps
      {0.0, 60, 1.0 / 60},
      {0.02, 60, 0.0},   // a slow frame: no sleep, no debt carried over
      {0.001, -1, 0.0},  // as fast as possible
      {0.001, 0, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(SleepSeconds(c.elapsed, c.target), c.sleep, 1e-12) << c.target;
}

TEST(FramePacerTest, TheFirstFrameIsOneSixtiethAndStallsAreCapped) {
  FramePacer pacer;
  EXPECT_DOUBLE_EQ(pacer.BeginFrame(), 1.0 / 60);
  EXPECT_LE(pacer.BeginFrame(), FramePacer::kMaxFrameSeconds);
}

}  // namespace
}  // namespace app::desktop
