// The mouse as the finger: window pixels become reference pixels through the letterbox.
#include "app/desktop/pointer_mapper.h"

#include <gtest/gtest.h>

#include "app/desktop/letterbox.h"
#include "engine/core/world.h"

namespace app::desktop {
namespace {

using engine::Vec2;

// Feeds what the mapper produced into a frame and returns the input state the game reads.
struct Finger {
  engine::World world;
  engine::Input input;
  PointerMapper mapper{input};

  explicit Finger(Vec2 window) { mapper.SetWindowSize(window); }
  void Frame() { input.InputStage(world); }
};

struct DragCase {
  const char* name;
  Vec2 window;
  Vec2 start;           // window pixels, origin top left
  Vec2 drag;            // window pixels
  Vec2 startReference;  // expected
  Vec2 dragReference;   // expected
};

TEST(PointerMapperTest, DragOfWindowPixelsMovesTheFingerByReferencePixels) {
  const DragCase cases[] = {
      // Half size: every window pixel is two reference pixels.
      {"540x960", {540, 960}, {270, 480}, {30, -40}, {540, 960}, {60, 80}},
      // Full size: one for one.
      {"1080x1920", {1080, 1920}, {540, 960}, {30, -40}, {540, 960}, {30, 40}},
      // Wider than 9:16: bars of 130 pixels left and right, scale 0.5 as for 540x960.
      {"800x960 letterboxed", {800, 960}, {130 + 100, 960 - 200}, {25, 10}, {200, 400}, {50, -20}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    Finger f(c.window);
    f.mapper.MouseDown(c.start);
    f.Frame();
    EXPECT_TRUE(f.input.GetMouseButtonDown());
    EXPECT_FLOAT_EQ(f.input.mousePosition().x, c.startReference.x);
    EXPECT_FLOAT_EQ(f.input.mousePosition().y, c.startReference.y);

    f.mapper.MouseMove(c.start + c.drag);
    f.Frame();
    EXPECT_TRUE(f.input.GetMouseButton());
    EXPECT_FLOAT_EQ(f.input.pointerDelta().x, c.dragReference.x);
    EXPECT_FLOAT_EQ(f.input.pointerDelta().y, c.dragReference.y);

    f.mapper.MouseUp(c.start + c.drag);
    f.Frame();
    EXPECT_TRUE(f.input.GetMouseButtonUp());
    EXPECT_FALSE(f.input.GetMouseButton());
  }
}

TEST(PointerMapperTest, TouchesCannotBeginOnTheBarsButAHeldOneIsClampedToTheScreen) {
  Finger f({800, 960});
  f.mapper.MouseDown({50, 480});  // on the left bar
  f.Frame();
  EXPECT_FALSE(f.input.GetMouseButton());
  EXPECT_FALSE(f.mapper.held());

  f.mapper.MouseDown({140, 480});
  f.mapper.MouseMove({10, -100});  // dragged out over the bar and above the window
  f.Frame();
  EXPECT_FLOAT_EQ(f.input.mousePosition().x, 0);
  EXPECT_FLOAT_EQ(f.input.mousePosition().y, engine::kReferenceHeight);
}

TEST(PointerMapperTest, MovementWithoutAPressIsNotATouch) {
  Finger f({540, 960});
  f.mapper.MouseMove({100, 100});
  f.Frame();
  EXPECT_EQ(f.input.touchCount(), 0);
  EXPECT_EQ(f.input.pointerDelta(), Vec2{});
}

TEST(PointerMapperTest, TheFirstFingerIsTheTouchAndTheMouseWaitsForIt) {
  Finger f({540, 960});
  f.mapper.FingerDown(7, {0.5f, 0.5f});
  f.mapper.FingerDown(8, {0.1f, 0.1f});  // a second finger: ignored
  f.mapper.MouseDown({10, 10});          // the mouse while a finger holds the touch: ignored
  f.Frame();
  EXPECT_FLOAT_EQ(f.input.mousePosition().x, 540);
  EXPECT_FLOAT_EQ(f.input.mousePosition().y, 960);

  f.mapper.FingerMove(8, {0.2f, 0.2f});
  f.mapper.FingerMove(7, {0.5f, 0.25f});  // a quarter of the window up: 480 reference pixels
  f.Frame();
  EXPECT_FLOAT_EQ(f.input.pointerDelta().y, 480);

  f.mapper.FingerUp(8, {0.2f, 0.2f});
  EXPECT_TRUE(f.mapper.held());
  f.mapper.FingerUp(7, {0.5f, 0.25f});
  f.Frame();
  EXPECT_TRUE(f.input.GetMouseButtonUp());
}

TEST(PointerMapperTest, LosingFocusReleasesTheHeldTouchWhereItWas) {
  Finger f({540, 960});
  f.mapper.MouseDown({100, 860});
  f.Frame();
  f.mapper.Cancel();
  f.Frame();
  EXPECT_TRUE(f.input.GetMouseButtonUp());
  EXPECT_FLOAT_EQ(f.input.mousePosition().x, 200);
  EXPECT_FLOAT_EQ(f.input.mousePosition().y, 200);
  f.mapper.Cancel();  // nothing held: nothing fed
  f.Frame();
  EXPECT_FALSE(f.input.GetMouseButtonUp());
}

TEST(LetterboxPixelsTest, ViewportAndClipRectanglesInWholeWindowPixels) {
  EXPECT_EQ(Viewport(engine::Letterbox({540, 960})), (PixelRect{0, 0, 540, 960}));
  EXPECT_EQ(Viewport(engine::Letterbox({800, 960})), (PixelRect{130, 0, 540, 960}));
  EXPECT_EQ(Viewport(engine::Letterbox({1080, 2000})), (PixelRect{0, 40, 1080, 1920}));
  // A clip rectangle rounds outward, never into the element.
  const engine::Letterbox half({540, 960});
  EXPECT_EQ(ToPixels(half, engine::Rect{{101, 99}, {200, 3}}), (PixelRect{50, 49, 101, 2}));
}

}  // namespace
}  // namespace app::desktop
