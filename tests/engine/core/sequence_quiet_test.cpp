// A sequence started in the middle of play (the win, the kill-cam's wait) reuses the frame, the
// state and the name's room of one that ended, and still runs as a fresh one.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "tests/support/allocation_count.h"

namespace engine {
namespace {

class Waiter : public Component {
 public:
  int begun = 0;
  int ended = 0;

  Sequence WaitTwoFrames(int big) {
    ++begun;
    co_await WaitFrame{};
    co_await WaitFrame{};
    ended += big;
  }
};

TEST(SequenceReuse, ASequenceStartedAfterOneEndedAllocatesNothingAndRunsFromItsBeginning) {
  World world;
  auto& waiter = world.CreateObject("Waiter").AddComponent<Waiter>();
  world.Step(1.0 / 60);
  constexpr const char* kLongName = "CheckForPlayBackFinish";  // longer than a short string
  waiter.StartSequence(kLongName, waiter.WaitTwoFrames(1));
  for (int frame = 0; frame < 3; ++frame) world.Step(1.0 / 60);
  ASSERT_EQ(waiter.ended, 1);

  std::size_t allocations = 0;
  SequenceHandle again;
  {
    torvex_test::AllocationCount counted;
    again = waiter.StartSequence(kLongName, waiter.WaitTwoFrames(10));
    allocations = counted.count();
  }
  // With the address sanitizer the frame comes from the heap, on purpose.
  EXPECT_EQ(allocations, torvex_test::kAddressSanitizer ? 1u : 0u);
  EXPECT_EQ(waiter.begun, 2);
  EXPECT_TRUE(waiter.IsRunning(again));
  world.Step(1.0 / 60);
  EXPECT_EQ(waiter.ended, 1) << "the reused frame starts from its beginning, not where the last one ended";
  waiter.StopSequence(kLongName);
  EXPECT_FALSE(waiter.IsRunning(again)) << "the reused state keeps the new name";
  for (int frame = 0; frame < 3; ++frame) world.Step(1.0 / 60);
  EXPECT_EQ(waiter.ended, 1);
}

}  // namespace
}  // namespace engine
