// The physics' contact bookkeeping allocates nothing during a shot: the lists its contact rounds fill
// have their room from the level's load, the colliders a death switches on included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/allocation_count.h"

namespace {

using namespace physics_test;

// Counts contacts without keeping anything (a name kept would be an allocation of the test's own).
class BeginCounter : public engine::Component {
 public:
  int count = 0;

 protected:
  void OnTriggerEnter(Collider&) override { ++count; }
};

TEST(ContactRoom, DeathsAndTheContactsTheyBeginAllocateNothing) {
  World world;
  std::vector<Ragdoll> figures;
  for (int i = 0; i < 8; ++i)
    figures.push_back(BuildRagdoll(world, {2.0f * i, 0, 0}, "Figure" + std::to_string(i)));
  // The ground's trigger the falling limbs pass into, as a level's kill zones and props are.
  GameObject& zone = MakeBox(world, "Zone", {7, 0.3f, 0}, {20, 0.6f, 4}, true, BodyKind::None);
  auto& begins = zone.AddComponent<BeginCounter>();
  StepFrames(world, 5);  // the level's first frames
  const int before = begins.count;

  torvex_test::AllocationCount allocations;
  for (Ragdoll& figure : figures) figure.Enable();
  StepFrames(world, 90);
  const std::size_t made = allocations.count();

  EXPECT_GE(begins.count - before, 8) << "the limbs met the zone";
  EXPECT_EQ(made, 0u);
}

}  // namespace
