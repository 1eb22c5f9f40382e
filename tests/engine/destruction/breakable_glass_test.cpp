// The breakable glass pane: the breaker's touch shatters it once into splinters flying on along the
// breaker's path, other touches leave it whole, and a restored pane shatters again.
#include <gtest/gtest.h>

#include "engine/destruction/breakable_glass.h"
#include "engine/media/mesh_renderer.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace physics_test;

// Holds plain pointers to objects the World created, so a Pane must not be used after its world is
// gone.
struct Pane {
  GameObject* object;
  engine::BreakableGlass* glass;
};

// The batch stays open until the return, so the collider, the grid and the lifetime are all set
// before it closes.
Pane MakePane(World& world) {
  World::Batch batch(world);
  GameObject& pane = world.CreateObject("Window");
  pane.transform().SetPosition({0, 1.5f, 10});
  pane.transform().SetLocalScale({2, 2, 0.05f});
  pane.AddComponent<engine::MeshRenderer>();
  pane.AddComponent<engine::BoxCollider>().SetTrigger(true);
  auto& glass = pane.AddComponent<engine::BreakableGlass>();
  // The grid decides the number of splinters: 3 columns × 2 rows gives the 6 that the test below
  // expects.
  glass.columns = 3;
  glass.rows = 2;
  glass.splinterLifetime = 1;
  return {&pane, &glass};
}

// Leaves out splinters already marked for destruction, so the count drops as soon as their removal
// is asked for.
int Splinters(const World& world) {
  int n = 0;
  for (GameObject* root : world.Roots()) n += root->name() == "Window Splinter" && !root->destroyPending() ? 1 : 0;
  return n;
}

// Flies a small kinematic trigger tagged `tag` through the pane along +z.
void FlyThrough(World& world, const std::string& tag) {
  // Starts at the pane's x and y, 3 units short of its centre at z = 10, so a path along +z must
  // meet it.
  GameObject& flyer = MakeSphere(world, "Flyer", {0, 1.5f, 7}, 0.1f, true, BodyKind::Kinematic);
  flyer.SetTag(tag);
  flyer.AddComponent<RealTimeFlyer>().speed = 60;
  StepFrames(world, 10);
  // Destroy is deferred; the extra frame removes this flyer before the caller checks or sends the
  // next one.
  world.Destroy(flyer);
  StepFrames(world, 1);
}

TEST(BreakableGlass, TheBreakersTouchShattersThePaneOnceIntoSplintersFlyingOn) {
  engine::RegisterDestructionTypes();
  World world;
  Pane pane = MakePane(world);
  int shatters = 0;
  // The lambda holds the counter by reference; the counter is declared first and so outlives the
  // connection.
  auto connection = pane.glass->onShatter.Attach([&] { ++shatters; });
  StepFrames(world, 1);

  FlyThrough(world, "Untagged");
  EXPECT_FALSE(pane.glass->shattered) << "only the breaker's tag breaks it";

  FlyThrough(world, "Bullet");
  EXPECT_TRUE(pane.glass->shattered);
  EXPECT_EQ(shatters, 1);
  EXPECT_EQ(pane.glass->splinterCount, 6);
  // The pane object itself survives shattering with its renderer and collider switched off, which
  // is what lets Restore bring it back.
  EXPECT_FALSE(pane.object->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(pane.object->GetComponent<Collider>()->enabled());
  EXPECT_EQ(Splinters(world), 6);
  for (GameObject* root : world.Roots()) {
    if (root->name() != "Window Splinter") continue;
    EXPECT_GT(root->GetComponent<Rigidbody>()->velocity().z, 0) << "on along the breaker's path";
  }

  FlyThrough(world, "Bullet");
  EXPECT_EQ(shatters, 1) << "a pane shatters once";

  StepFrames(world, 60);
  EXPECT_EQ(Splinters(world), 0) << "splinters go after their lifetime";
}

TEST(BreakableGlass, ARestoredPaneIsWholeAndShattersAgain) {
  engine::RegisterDestructionTypes();
  World world;
  Pane pane = MakePane(world);
  StepFrames(world, 1);
  // Shatters by a direct call, without a flyer. No frame runs before the checks, so Restore has to
  // take effect at once.
  pane.glass->Shatter({0, 1.5f, 0});
  pane.glass->Restore();
  EXPECT_FALSE(pane.glass->shattered);
  EXPECT_TRUE(pane.object->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_TRUE(pane.object->GetComponent<Collider>()->enabled());
  StepFrames(world, 1);
  FlyThrough(world, "Bullet");
  EXPECT_TRUE(pane.glass->shattered);
}

}  // namespace
