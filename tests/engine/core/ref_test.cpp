#include "engine/core/ref.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

struct Target : Component {
  int value = 7;
};

TEST(Ref, ReadsAsAbsentAfterRemoval) {
  World world;
  GameObject& object = world.CreateObject("A");
  Target& target = object.AddComponent<Target>();
  Ref<Target> componentRef(target);
  Ref<GameObject> objectRef(object);
  Ref<Component> baseRef = componentRef;
  EXPECT_EQ(componentRef->value, 7);
  EXPECT_EQ(baseRef.Get(), &target);

  world.Destroy(object);
  EXPECT_TRUE(componentRef);  // removal waits for the end of the frame
  world.Step(0.01);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(baseRef);
  EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST(Ref, StaysAbsentWhenANewObjectTakesOverItsTargetsSlot) {
  World world;
  std::vector<Ref<GameObject>> gone;
  std::vector<GameObject*> removed;
  for (int i = 0; i < 3; ++i) {
    GameObject& object = world.CreateObject("Gone");
    gone.emplace_back(object);
    removed.push_back(&object);
  }
  for (GameObject* object : removed) world.DestroyImmediate(*object);
  // Made after the removals, the new objects reuse what the removed ones held.
  std::vector<Ref<GameObject>> live;
  for (int i = 0; i < 3; ++i) live.emplace_back(world.CreateObject("Live"));
  for (const Ref<GameObject>& ref : gone) EXPECT_FALSE(ref);
  for (const Ref<GameObject>& ref : live) EXPECT_TRUE(ref);
  Ref<GameObject> copied = gone.front();
  EXPECT_FALSE(copied);
}

TEST(Ref, DefaultAndResetAreAbsent) {
  Ref<GameObject> none;
  EXPECT_FALSE(none);
  World world;
  Ref<GameObject> some(world.CreateObject("A"));
  some.Reset();
  EXPECT_FALSE(some);
  EXPECT_TRUE(some == nullptr);
}

}  // namespace
}  // namespace engine
