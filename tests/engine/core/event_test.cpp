/*
 * Exercises the event type through lambdas that count or record their calls, so what is checked is
 * who ran, in which order and how often. Handlers stay attached as long as their Connection lives,
 * and several cases change the handler list or destroy the event while a raise is still running.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Event, HandlersRunInTheOrderAttached) {
  Event<> event;
  std::vector<int> calls;
  Connections keep;
  keep += event.Attach([&] { calls.push_back(1); });
  keep += event.Attach([&] { calls.push_back(2); });
  keep += event.Attach([&] { calls.push_back(3); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(Event, RaisingWithNoHandlerDoesNothing) {
  Event<int> event;
  event.Raise(3);
  EXPECT_TRUE(event.Empty());
}

TEST(Event, ArgumentsReachEveryHandler) {
  Event<const std::string&, int> event;
  std::string seen;
  auto c = event.Attach([&](const std::string& s, int n) { seen += s + std::to_string(n); });
  auto d = event.Attach([&](const std::string& s, int n) { seen += s + std::to_string(n * 2); });
  event.Raise("x", 2);
  EXPECT_EQ(seen, "x2x4");
}

TEST(Event, AttachDuringRaiseWaitsForTheNextRaise) {
  Event<> event;
  int late = 0;
  Connections keep;
  // Each run of the outer handler attaches one more inner handler. The second raise therefore
  // calls the one from the first raise and adds another that waits in turn, giving 1 and not 2.
  keep += event.Attach([&] { keep += event.Attach([&] { ++late; }); });
  event.Raise();
  EXPECT_EQ(late, 0);
  event.Raise();
  EXPECT_EQ(late, 1);
}

TEST(Event, DetachDuringRaiseSkipsTheDetachedHandler) {
  Event<> event;
  std::vector<int> calls;
  Connection second;
  Connection first = event.Attach([&] {
    calls.push_back(1);
    second.Disconnect();
  });
  second = event.Attach([&] { calls.push_back(2); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(Event, HandlerMayDetachItself) {
  Event<> event;
  int count = 0;
  Connection self;
  // The lambda captures self by reference, because self only receives its connection after Attach
  // returns. It must be set before the first Raise.
  self = event.Attach([&] {
    ++count;
    self.Disconnect();
  });
  event.Raise();
  event.Raise();
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(event.Empty());
}

TEST(Event, ConnectionDetachesWhenItGoesAway) {
  Event<> event;
  int count = 0;
  {
    Connection c = event.Attach([&] { ++count; });
    event.Raise();
  }
  event.Raise();
  EXPECT_EQ(count, 1);
}

TEST(Event, ConnectionOutlivingItsEventIsHarmless) {
  Connection c;
  {
    Event<> event;
    c = event.Attach([] {});
  }
  EXPECT_FALSE(c.Connected());
  c.Disconnect();
}

TEST(Event, HandlerMayDestroyTheEventOwner) {
  auto owner = std::make_unique<Event<>>();
  int after = 0;
  owner->AttachForever([&] { owner.reset(); });
  // The handler empties owner during the call, so the raise goes through a plain pointer taken
  // beforehand.
  Event<>* raw = owner.get();
  raw->Raise();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(after, 0);
}

}  // namespace
}  // namespace engine
