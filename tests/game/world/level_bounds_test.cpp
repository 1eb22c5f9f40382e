// The level's bounds: fitted around the level's colliders and the bullet's start unless the level
// sets them, and the bullet that leaves them is stopped as by an obstacle.
#include "game/world/level_bounds.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "game/world/world_types.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using Torvex::LevelBounds;

// Tests build box colliders and a LevelBounds, let a frame pass, then probe points just inside and
// just outside each expected face with Contains. Fitted bounds are the box around the colliders
// plus 4 units on each side; bounds with a size of their own get no margin. A level with no
// colliders falls back to a fixed room. The physics and world types are registered after the base
// SetUp, before a test adds any component.
class LevelBoundsTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::RegisterPhysicsTypes();
    Torvex::RegisterWorldTypes();
  }

  void AddBox(const char* name, engine::Vec3 center, engine::Vec3 size, const char* tag = nullptr) {
    auto& object = world->CreateObject(name);
    if (tag != nullptr) object.SetTag(tag);
    object.transform().SetPosition(center);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
  }
};

TEST_F(LevelBoundsTest, FitsAroundTheLevelsCollidersButNotTheBulletsGrownByTheMargin) {
  // Spans x −20 to 20 and z −15 to 55, so with the margin the fitted bounds end at x ±24 and z 59.
  AddBox("Ground", {0, -0.5f, 20}, {40, 1, 70});
  AddBox("Wall", {3, 1.5f, 12}, {2, 3, 0.4f});
  AddBox("Bullet", {0, 50, 200}, {1, 1, 1}, "Bullet");  // flies out of its own box
  auto& bounds = world->CreateObject("LevelBounds").AddComponent<LevelBounds>();
  Frames(1);
  EXPECT_TRUE(bounds.Contains({0, 1, 20}));
  EXPECT_TRUE(bounds.Contains({-23.9f, 1, 20})) << "the margin of 4 beyond the ground's side";
  EXPECT_FALSE(bounds.Contains({-24.1f, 1, 20}));
  EXPECT_TRUE(bounds.Contains({0, 6.9f, 20})) << "4 above the wall's top";
  EXPECT_FALSE(bounds.Contains({0, 7.1f, 20}));
  EXPECT_FALSE(bounds.Contains({0, 1, 59.1f}));
  EXPECT_FALSE(bounds.Contains({0, 50, 200})) << "the bullet's own collider is not the level";
}

TEST_F(LevelBoundsTest, BoundsTheLevelSetsAreKeptAsTheyAre) {
  AddBox("Ground", {0, -0.5f, 20}, {40, 1, 70});
  auto& bounds = world->CreateObject("LevelBounds").AddComponent<LevelBounds>();
  // Spans x −5 to 5, y 0 to 4 and z 0 to 20; with a margin added, x 5.1 would still be inside.
  bounds.center = {0, 2, 10};
  bounds.size = {10, 4, 20};
  Frames(1);
  EXPECT_TRUE(bounds.Contains({4.9f, 3.9f, 19.9f}));
  EXPECT_FALSE(bounds.Contains({5.1f, 2, 10}));
  EXPECT_FALSE(bounds.Contains({0, 2, 30}));
}

TEST_F(LevelBoundsTest, ALevelWithoutBoundsPlaysInsideFittedOnesAndAnEmptyOneInARoom) {
  AddBox("Crate", {0, 0.5f, 10}, {1, 1, 1});
  // A level manager without the fixture's roomy bounds, as a scene that sets none.
  auto& lm = world->CreateObject("Level").AddComponent<Torvex::LevelManager>();
  Frames(2);
  ASSERT_TRUE(LevelBounds::instance);
  EXPECT_EQ(&LevelBounds::instance->gameObject(), &lm.gameObject());
  // The crate ends at z 10.5, so the margin puts the edge at 14.5, between the two probes.
  EXPECT_TRUE(LevelBounds::instance->Contains({0, 0.5f, 14.4f}));
  EXPECT_FALSE(LevelBounds::instance->Contains({0, 0.5f, 14.6f}));

  // Rebuilds the fixture for the second case; lm belongs to the first one and must not be used
  // after this.
  TearDown();
  SetUp();
  auto& empty = world->CreateObject("LevelBounds").AddComponent<LevelBounds>();
  Frames(1);
  EXPECT_TRUE(empty.Contains({29, 29, 29}));
  EXPECT_FALSE(empty.Contains({31, 0, 0}));
}

}  // namespace
