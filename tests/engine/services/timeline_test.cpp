/*
 * Drives a Timeline by hand through Advance, so no test waits on a real clock. The usual path is
 * to promise actions with After, step the time, then read a counter or list that the actions fill
 * by reference.
 */
#include "engine/services/timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine::services {
namespace {

TEST(TimelineTest, ActionsRunOnlyOnceTheirMomentHasPassed) {
  Timeline timeline;
  int runs = 0;
  timeline.After(0.5, [&] { ++runs; });

  timeline.Advance(0.3);
  EXPECT_EQ(runs, 0);
  // The two steps add up to 0.6, past the promised 0.5.
  timeline.Advance(0.3);
  EXPECT_EQ(runs, 1);
  timeline.Advance(10.0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(timeline.PendingCount(), 0u);
}

TEST(TimelineTest, RunsInOrderOfMomentThenOfPromiseWithinOneAdvance) {
  Timeline timeline;
  std::vector<std::string> order;
  timeline.After(0.3, [&] { order.push_back("late"); });
  timeline.After(0.1, [&] { order.push_back("early-1"); });
  timeline.After(0.1, [&] { order.push_back("early-2"); });

  timeline.Advance(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"early-1", "early-2", "late"}));
}

TEST(TimelineTest, AnActionPromisedWhileAdvancingWaitsForTheNextAdvance) {
  Timeline timeline;
  int inner = 0;
  timeline.After(0.0, [&] { timeline.After(0.0, [&] { ++inner; }); });

  timeline.Advance(0.016);
  EXPECT_EQ(inner, 0);
  timeline.Advance(0.016);
  EXPECT_EQ(inner, 1);
}

TEST(TimelineTest, NegativeOrNonNumberStepsDoNotMoveTheClock) {
  Timeline timeline;
  int runs = 0;
  timeline.After(0.1, [&] { ++runs; });
  timeline.Advance(-5.0);
  // A clock that added NaN would stay NaN for good, and no later comparison with a moment would
  // hold.
  timeline.Advance(std::nan(""));
  EXPECT_EQ(timeline.Now(), 0.0);
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace engine::services
