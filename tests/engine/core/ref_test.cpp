#include "engine/core/ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Objects and components share blocks of storage that are taken again once emptied: what each holds
// stays its own through removals and reuse, whatever its size (the largest come from the heap).
template <std::size_t Bytes>
struct Filled : Component {
  explicit Filled(unsigned char mark = 0) { bytes.fill(mark); }
  std::array<unsigned char, Bytes> bytes{};
  bool Holds(unsigned char mark) const {
    return std::all_of(bytes.begin(), bytes.end(), [&](unsigned char b) { return b == mark; });
  }
};

TEST(Ref, EveryObjectKeepsItsOwnRoomThroughRemovalsAndReuse) {
  World world;
  struct Made {
    Ref<GameObject> object;
    Filled<8>* small;
    Filled<600>* middle;
    Filled<3000>* large;
    unsigned char mark;
  };
  std::vector<Made> made;
  auto make = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const auto mark = static_cast<unsigned char>(made.size() % 251 + 1);
      GameObject& object = world.CreateObject("Filled");
      made.push_back({Ref<GameObject>(object), &object.AddComponent<Filled<8>>(mark),
                      &object.AddComponent<Filled<600>>(mark), &object.AddComponent<Filled<3000>>(mark),
                      mark});
    }
  };
  make(400);  // more than one block's worth
  for (std::size_t i = 0; i < made.size(); i += 2) world.DestroyImmediate(*made[i].object);
  make(400);
  std::size_t live = 0;
  for (const Made& m : made) {
    if (!m.object) continue;
    ++live;
    EXPECT_TRUE(m.small->Holds(m.mark) && m.middle->Holds(m.mark) && m.large->Holds(m.mark));
  }
  EXPECT_EQ(live, 600u);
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
