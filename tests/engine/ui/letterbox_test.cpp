/*
 * Checks that a 1080×1920 reference screen is fitted into windows of other shapes with one scale
 * and centred bars, and that points map between the two, including points on the bars, a y axis
 * counted from the top and a window of zero size.
 */
#include "engine/ui/letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
}

// The scale is the smaller of the two axis ratios and the offset is half the spare space: 540×1200
// gives min(0.5, 0.625) = 0.5, so the screen is 960 high and 240 / 2 = 120 is left below it.
TEST(Letterbox, FitsTheReferenceScreenAndMapsPointsBothWays) {
  struct Case {
    const char* name;
    Vec2 window;
    float scale;
    Vec2 offset;
  };
  const Case cases[] = {
      {"same size", {1080, 1920}, 1, {0, 0}},
      {"narrow phone: bars above and below", {540, 1200}, 0.5f, {0, 120}},
      {"landscape monitor: bars left and right", {1920, 1080}, 0.5625f, {656.25f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Letterbox box(c.window);
    EXPECT_FLOAT_EQ(box.scale(), c.scale);
    ExpectNear(box.offset(), c.offset);
    ExpectNear(box.ReferenceToWindow({0, 0}), c.offset);
    ExpectNear(box.ReferenceToWindow({1080, 1920}), c.offset + Vec2{1080, 1920} * c.scale);
    ExpectNear(box.WindowToReference(box.ReferenceToWindow({540, 300})), {540, 300});
    EXPECT_EQ(box.viewport().size, (Vec2{1080 * c.scale, 1920 * c.scale}));
  }
}

TEST(Letterbox, PointsOnTheBarsFallOutsideTheScreenAndTopLeftWindowsAreFlipped) {
  const Letterbox box({1920, 1080});
  // (100 − 656.25) / 0.5625 is about −989, left of the reference screen's edge at x = 0.
  EXPECT_FALSE(box.IsOnScreen(box.WindowToReference({100, 500})));  // the left bar
  EXPECT_TRUE(box.IsOnScreen(box.WindowToReference({960, 540})));
  ExpectNear(box.WindowToReference({960, 540}), {540, 960});
  // A window system counting y from the top: its top row is the reference screen's top.
  ExpectNear(box.WindowTopLeftToReference({656.25f, 0}), {0, 1920});

  const Letterbox minimised({0, 0});
  EXPECT_FLOAT_EQ(minimised.scale(), 1);  // no division by zero
}

}  // namespace
}  // namespace engine
