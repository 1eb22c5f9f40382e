// OverlapSphere: the colliders whose solids meet a sphere, triggers included.
#include <gtest/gtest.h>
#include <algorithm>

#include "engine/core/layers.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace physics_test;

// Sorting makes the comparisons independent of the order in which a query reports its hits.
// Duplicates stay in, so a collider reported twice would fail a test instead of passing unnoticed.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (Collider* c : colliders) names.push_back(c->gameObject().name());
  std::sort(names.begin(), names.end());
  return names;
}

// The scene each test starts from, built afresh for each one, so a test may move or switch objects
// without affecting the others. Object names are unique, which lets the tests stand a name for its
// collider.
class OverlapSphereTest : public ::testing::Test {
 protected:
  OverlapSphereTest() {
    MakeBox(world, "Crate", {0, 0, 0}, {1, 1, 1}, false, BodyKind::None);
    MakeSphere(world, "Blast", {3, 0, 0}, 0.5f, true, BodyKind::None);
    MakeCapsule(world, "Guard", {0, 0, 3}, 0.3f, 2, 1, false, BodyKind::Kinematic);
    GameObject& car = MakeBox(world, "Car", {-3, 0, 0}, {1, 1, 2}, false, BodyKind::Kinematic);
    // The wheel is a child of the car but has no body of its own. It pokes out of the car's front
    // face at z = 1, so a sphere placed beyond that face can meet the wheel alone.
    MakeSphere(world, "Wheel", {-3, -0.5f, 1}, 0.3f, false, BodyKind::None, &car);
    GameObject& enemy = MakeSphere(world, "Enemy", {0, 3, 0}, 0.5f, false, BodyKind::Kinematic);
    enemy.SetLayer(engine::layers::kEnemy);
    // This one and the next lie inside the crate, so a query around the origin would report them
    // if inactive objects or disabled colliders counted.
    MakeSphere(world, "Hidden", {0, 0, 0}, 0.5f, false, BodyKind::None).SetActive(false);
    MakeSphere(world, "Off", {0, 0, 0}, 0.5f, false, BodyKind::None)
        .GetComponent<Collider>()
        ->SetEnabled(false);
    StepFrames(world, 1);
  }
  std::vector<std::string> Query(Vec3 centre, float radius, int mask = engine::kAllLayers) {
    return Names(PhysicsWorld::Of(world).OverlapSphere(centre, radius, mask));
  }
  World world;
};

TEST_F(OverlapSphereTest, FindsTheSolidsTheSphereReallyMeets) {
  struct Case {
    Vec3 centre;
    float radius;
    std::vector<std::string> expected;
  };
  // The distances decide each case. At x = 1.5 the crate's face (0.5) and the blast's surface
  // (2.5) are both 1.0 away, within 1.05. From (0.9, 0.9, 0.9) the crate's corner is 0.4 away on
  // each axis, so 0.4 * sqrt(3) = 0.69 in all: radius 0.6 misses, 0.75 meets. The guard's side is
  // 1.2 - 0.3 = 0.9 away, within 1.
  const Case cases[] = {
      {{0, 0, 0}, 0.1f, {"Crate"}},               // inside; hidden and switched-off ones never count
      {{1.5f, 0, 0}, 1.05f, {"Blast", "Crate"}},  // triggers included
      // Near the crate's corner: inside its bounding box's reach, outside the box itself.
      {{0.9f, 0.9f, 0.9f}, 0.6f, {}},
      {{0.9f, 0.9f, 0.9f}, 0.75f, {"Crate"}},
      {{0, 0, 4.2f}, 1, {"Guard"}},           // the capsule's rounded side
      {{-3, -0.5f, 1.5f}, 0.25f, {"Wheel"}},  // a child collider of a body
      {{0, 1.5f, 0}, 1.2f, {"Crate", "Enemy"}},
      {{0, 20, 0}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius);
    EXPECT_EQ(Query(c.centre, c.radius), c.expected);
  }
}

// Asks the same question in two ways, by query over the world and by SphereMeets on one collider,
// and wants the same answer for 6 colliders, 6 centres and 5 radii.
TEST_F(OverlapSphereTest, EachColliderMeetsTheSpheresOverlapSphereFindsItIn) {
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  std::vector<Collider*> colliders;
  physics.GetQueryColliders(colliders);
  ASSERT_EQ(colliders.size(), 6u) << "the hidden and the switched-off collider take no part";
  const Vec3 centres[] = {{0, 0, 0},    {1.5f, 0, 0},      {0.9f, 0.9f, 0.9f},
                          {0, 0, 4.2f}, {-3, -0.5f, 1.5f}, {0, 1.5f, 0}};
  int met = 0;
  for (const Vec3& centre : centres) {
    for (float radius : {0.25f, 0.6f, 0.75f, 1.05f, 1.2f}) {
      const std::vector<std::string> found = Query(centre, radius);
      for (Collider* collider : colliders) {
        const std::string& name = collider->gameObject().name();
        SCOPED_TRACE(name + " at " + std::to_string(centre.x) + "," + std::to_string(centre.y) + "," +
                     std::to_string(centre.z) + " r " + std::to_string(radius));
        const bool expected = std::find(found.begin(), found.end(), name) != found.end();
        EXPECT_EQ(physics.SphereMeets(*collider, centre, radius), expected);
        met += expected ? 1 : 0;
      }
    }
  }
  // Without this the test would also pass if both ways found nothing anywhere.
  EXPECT_GT(met, 10);
  Collider& shown = *world.FindObject("Off")->GetComponent<Collider>();
  EXPECT_FALSE(physics.SphereMeets(shown, {0, 0, 0}, 0.1f)) << "switched off: it meets nothing";
  // No frame is stepped between the switch and the question, so switching has to take effect at
  // once, in both directions.
  shown.SetEnabled(true);
  EXPECT_TRUE(physics.SphereMeets(shown, {0, 0, 0}, 0.1f));
  shown.SetEnabled(false);
  EXPECT_FALSE(physics.SphereMeets(shown, {0, 0, 0}, 0.1f));
}

// The version is compared only for being equal or different. Nothing here relies on it growing or
// on the size of its steps.
TEST_F(OverlapSphereTest, TheCollidersVersionChangesWhenOneJoinsOrLeaves) {
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  const std::uint64_t start = physics.collidersVersion();
  StepFrames(world, 2);
  world.FindObject("Crate")->transform().SetPosition({0, 5, 0});
  StepFrames(world, 1);
  EXPECT_EQ(physics.collidersVersion(), start) << "moves and steps are no joining";
  GameObject& off = *world.FindObject("Off");
  off.GetComponent<Collider>()->SetEnabled(true);
  const std::uint64_t joined = physics.collidersVersion();
  EXPECT_NE(joined, start);
  off.GetComponent<Collider>()->SetEnabled(false);
  EXPECT_NE(physics.collidersVersion(), joined);
  World other;
  MakeSphere(other, "Elsewhere", {0, 0, 0}, 0.5f, false, BodyKind::None);
  EXPECT_NE(PhysicsWorld::Of(other).collidersVersion(), physics.collidersVersion())
      << "another world's colliders never repeat this one's version";
}

TEST_F(OverlapSphereTest, FiltersByLayer) {
  // A mask holds one bit per layer. The same sphere meets the crate and the enemy when unfiltered,
  // so here the mask alone decides which one is left.
  EXPECT_EQ(Query({0, 1.5f, 0}, 1.2f, 1 << engine::layers::kEnemy), (std::vector<std::string>{"Enemy"}));
  EXPECT_EQ(Query({0, 1.5f, 0}, 1.2f, ~(1 << engine::layers::kEnemy)), (std::vector<std::string>{"Crate"}));
}

TEST_F(OverlapSphereTest, SeesTransformsMovedBeforeTheFramesFirstQuery) {
  // No step follows these moves, so the query itself must see the new places. At z = 30.5 the
  // sphere touches the crate's face and is 0.5 - 0.3 = 0.2 from the guard.
  world.FindObject("Guard")->transform().SetPosition({0, 0, 30});
  world.FindObject("Crate")->transform().SetPosition({0, 0, 31});
  EXPECT_EQ(Query({0, 0, 30.5f}, 0.6f), (std::vector<std::string>{"Crate", "Guard"}));
  std::vector<Collider*> out;
  // The guard's old place: a stale pose would still be found here.
  PhysicsWorld::Of(world).OverlapSphere({0, 0, 3}, 0.5f, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
