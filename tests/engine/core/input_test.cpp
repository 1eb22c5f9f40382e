/*
 * Feeds pointer and key events to an Input module and steps its world to see what each frame
 * reports. Fed events show up in the queries after the next Step, and the down and up edges last
 * for that one frame, while the held state lasts until release.
 */
#include "engine/core/input.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

TEST(Input, PressHoldMoveAndRelease) {
  World world;
  Input& input = world.AddModule(std::make_unique<Input>());
  input.FeedPointerDown({100, 200});
  world.Step(0.01);
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_TRUE(input.GetMouseButton());
  EXPECT_EQ(input.pointerDelta(), (Vec2{0, 0}));
  EXPECT_EQ(input.GetTouch(0).phase, Touch::Phase::Began);

  input.FeedPointerMove({130, 190});
  world.Step(0.01);
  EXPECT_FALSE(input.GetMouseButtonDown());
  EXPECT_EQ(input.pointerDelta(), (Vec2{30, -10}));
  // The axis is a tenth of the horizontal movement here: 30 units give 3.0.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.0f);
  EXPECT_EQ(input.GetTouch(0).phase, Touch::Phase::Moved);

  // With nothing fed, the delta falls back to zero and the touch, still held, becomes stationary.
  world.Step(0.01);
  EXPECT_EQ(input.pointerDelta(), (Vec2{0, 0}));
  EXPECT_EQ(input.GetTouch(0).phase, Touch::Phase::Stationary);

  input.FeedPointerUp({130, 190});
  world.Step(0.01);
  EXPECT_TRUE(input.GetMouseButtonUp());
  EXPECT_FALSE(input.GetMouseButton());
  world.Step(0.01);
  EXPECT_FALSE(input.GetMouseButtonUp());
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, KeyDownLastsOneFrame) {
  World world;
  Input& input = world.AddModule(std::make_unique<Input>());
  input.FeedKeyDown("R");
  world.Step(0.01);
  EXPECT_TRUE(input.GetKeyDown("R"));
  EXPECT_TRUE(input.GetKey("R"));
  world.Step(0.01);
  EXPECT_FALSE(input.GetKeyDown("R"));
  input.FeedKeyUp("R");
  world.Step(0.01);
  EXPECT_FALSE(input.GetKey("R"));
}

}  // namespace
}  // namespace engine
