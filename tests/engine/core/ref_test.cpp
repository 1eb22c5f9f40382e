#include "engine/core/ref.h"

#include <gtest/gtest.h>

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
