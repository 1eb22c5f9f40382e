/*
 * Runs coroutine sequences on a component by stepping a world with fixed time steps, then reads
 * the order of events from the component's log. A sequence runs at once up to its first wait, and
 * later steps resume it when that wait is over. A count of live probes inside the coroutine frames
 * shows when stopping, deactivating or removing something frees them. The log and the count carry
 * over between phases of a test, so some tests clear the log before measuring again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

// Counts live instances, to prove that a stopped sequence frees its frame.
struct FrameProbe {
  static inline int alive = 0;
  FrameProbe() { ++alive; }
  ~FrameProbe() { --alive; }
};

class Runner : public Component {
 public:
  std::vector<std::string> log;
  bool flag = false;

  Sequence Scaled(float seconds) {
    // Lives in the coroutine frame, so it is destroyed when the body finishes or when the
    // suspended frame is destroyed.
    FrameProbe probe;
    log.push_back("begin");
    co_await WaitSeconds{seconds};
    log.push_back("scaled done");
  }
  Sequence Real(float seconds) {
    co_await WaitRealSeconds{seconds};
    log.push_back("real done");
  }
  Sequence Frames() {
    log.push_back("f0");
    co_await WaitFrame{};
    log.push_back("f1");
    co_await WaitFrame{};
    log.push_back("f2");
  }
  Sequence Until() {
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("until");
    co_await WaitWhile{[this] { return flag; }};
    log.push_back("while");
  }
  Sequence Inner() {
    log.push_back("inner begin");
    co_await WaitSeconds{0.5f};
    log.push_back("inner end");
  }
  Sequence Outer() {
    log.push_back("outer begin");
    co_await Inner();
    log.push_back("outer end");
  }
  Sequence EndOfFrame() {
    co_await WaitEndOfFrame{};
    log.push_back("eof");
  }
  Sequence Forever() {
    FrameProbe probe;
    // Never finishes by itself, so its probe goes away only if something stops the sequence.
    for (;;) co_await WaitFrame{};
  }
  Sequence StopsItself() {
    log.push_back("before");
    // The body is still executing here, and C++ allows a coroutine to be destroyed only while
    // suspended, so the frame has to survive until the next wait.
    StopAllSequences();
    co_await WaitFrame{};
    log.push_back("after");
  }

 protected:
  // Marks each frame's LateUpdate in the log, so tests can tell whether a sequence resumed before
  // or after it.
  void LateUpdate() override { log.push_back("late"); }
};

struct Fixture : ::testing::Test {
  World world;
  // Member order matters: the world makes the object, and the object makes the runner.
  GameObject& object = world.CreateObject("Runner");
  Runner& runner = object.AddComponent<Runner>();
  void SetUp() override { FrameProbe::alive = 0; }
  // Returns how many steps it took, counting from 1, or -1 at the limit. An old matching entry
  // would end the search after one step, so clear the log before reusing an entry name.
  int StepsUntil(const std::string& entry, double dt, int limit = 10000) {
    for (int i = 1; i <= limit; ++i) {
      world.Step(dt);
      if (std::find(runner.log.begin(), runner.log.end(), entry) != runner.log.end()) return i;
    }
    return -1;
  }
};

struct WaitCase {
  float timeScale;
  double dt;
  float seconds;
  int expectedScaledFrames;
  int expectedRealFrames;
};

TEST_F(Fixture, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  // Scaled frames are seconds / (timeScale * dt): in the second case each step adds 0.12 * 0.1 =
  // 0.012, so 0.12 seconds take 10 steps.
  const WaitCase cases[] = {
      {1.0f, 0.1, 1.0f, 10, 10},
      {0.12f, 0.1, 0.12f, 10, 2},  // 0.12 scaled seconds take one real second
      {0.12f, 1.0 / 60, 0.24f, 120, 15},
      {0.5f, 0.1, 0.0f, 1, 1},  // a zero wait still lasts until the next frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " dt " << c.dt);
    runner.log.clear();
    world.SetTimeScale(c.timeScale);
    runner.StartSequence(runner.Scaled(c.seconds));
    EXPECT_EQ(StepsUntil("scaled done", c.dt), c.expectedScaledFrames);
    runner.log.clear();
    // The small subtraction keeps rounding from costing an extra frame. Two frames of 0.1 become a
    // wait of 0.1999, which one step does not reach and the second does.
    runner.StartSequence(runner.Real(c.expectedRealFrames * static_cast<float>(c.dt) - 1e-4f));
    EXPECT_EQ(StepsUntil("real done", c.dt), c.expectedRealFrames);
  }
}

TEST_F(Fixture, SequenceRunsToItsFirstWaitAtOnce) {
  runner.StartSequence(runner.Frames());
  EXPECT_EQ(runner.log, (std::vector<std::string>{"f0"}));
  world.Step(0.01);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"f0", "f1", "late"}));  // resumed before LateUpdate
  world.Step(0.01);
  EXPECT_EQ(runner.log.back(), "late");
  // The last entry is "late", so the one before it shows the sequence resumed earlier in that same
  // frame.
  EXPECT_EQ(runner.log[runner.log.size() - 2], "f2");
}

TEST_F(Fixture, ConditionWaits) {
  runner.StartSequence(runner.Until());
  world.Step(0.01);
  world.Step(0.01);
  EXPECT_TRUE(runner.log.empty() || runner.log.back() == "late");
  runner.flag = true;
  world.Step(0.01);
  EXPECT_NE(std::find(runner.log.begin(), runner.log.end(), "until"), runner.log.end());
  // The flag is still true, so the sequence has passed its first wait but is held by the second
  // until the flag drops.
  EXPECT_EQ(std::find(runner.log.begin(), runner.log.end(), "while"), runner.log.end());
  runner.flag = false;
  world.Step(0.01);
  EXPECT_NE(std::find(runner.log.begin(), runner.log.end(), "while"), runner.log.end());
}

TEST_F(Fixture, NestedSequenceRunsToItsEndBeforeTheOuterGoesOn) {
  runner.StartSequence(runner.Outer());
  EXPECT_EQ(runner.log, (std::vector<std::string>{"outer begin", "inner begin"}));
  runner.log.clear();
  // 0.5 seconds at 0.1 a step end on the fifth step. The outer sequence goes on in that same step,
  // so the log closes with "inner end", "outer end", "late".
  EXPECT_EQ(StepsUntil("outer end", 0.1), 5);
  EXPECT_EQ(runner.log[runner.log.size() - 3], "inner end");
}

TEST_F(Fixture, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  runner.log.clear();
  runner.StartSequence(runner.EndOfFrame());
  world.Step(0.01);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"late", "eof"}));
}

TEST_F(Fixture, StopByNameHandleAndAll) {
  SequenceHandle a = runner.StartSequence("blink", runner.Scaled(1));
  runner.StartSequence("blink", runner.Scaled(1));
  SequenceHandle c = runner.StartSequence("other", runner.Scaled(1));
  EXPECT_EQ(FrameProbe::alive, 3);
  // A name may be shared: this stops both "blink" sequences and leaves "other" alone, so the count
  // drops from 3 to 1.
  runner.StopSequence("blink");
  EXPECT_EQ(FrameProbe::alive, 1);
  EXPECT_FALSE(runner.IsRunning(a));
  EXPECT_TRUE(runner.IsRunning(c));
  runner.StopSequence(c);
  EXPECT_EQ(FrameProbe::alive, 0);
  runner.StopSequence(c);  // stopping twice is harmless
  runner.StartSequence(runner.Forever());
  runner.StartSequence(runner.Forever());
  runner.StopAllSequences();
  EXPECT_EQ(FrameProbe::alive, 0);
  // Two seconds of steps outlast the one-second waits, so a sequence that had survived would have
  // logged by now.
  for (int i = 0; i < 20; ++i) world.Step(0.1);
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "scaled done"), 0);
}

TEST_F(Fixture, StoppedWhenTheObjectIsDeactivatedOrRemoved) {
  runner.StartSequence(runner.Forever());
  runner.StartSequence(runner.Scaled(0.5f));
  object.SetActive(false);
  // Deactivation frees the frames immediately, with no step in between, and reactivating below
  // does not bring the sequences back.
  EXPECT_EQ(FrameProbe::alive, 0);
  object.SetActive(true);
  for (int i = 0; i < 10; ++i) world.Step(0.1);
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "scaled done"), 0);

  runner.StartSequence(runner.Forever());
  EXPECT_EQ(FrameProbe::alive, 1);
  // Removes only the component. Its sequence is checked after the next step, since removal through
  // Destroy is deferred.
  world.Destroy(runner);
  world.Step(0.01);
  EXPECT_EQ(FrameProbe::alive, 0);
}

TEST_F(Fixture, NestedFramesAreFreedWhenTheOuterIsStopped) {
  struct Probe : Component {
    Sequence Leaf() {
      FrameProbe p;
      for (;;) co_await WaitFrame{};
    }
    Sequence Mid() {
      FrameProbe p;
      co_await Leaf();
    }
  };
  auto& probe = object.AddComponent<Probe>();
  probe.StartSequence(probe.Mid());
  // One probe belongs to Mid, suspended while it awaits Leaf, and one to Leaf. Stopping the outer
  // sequence has to free both.
  EXPECT_EQ(FrameProbe::alive, 2);
  world.Step(0.01);
  probe.StopAllSequences();
  EXPECT_EQ(FrameProbe::alive, 0);
}

TEST_F(Fixture, SequenceMayStopItself) {
  runner.StartSequence(runner.StopsItself());
  world.Step(0.01);
  world.Step(0.01);
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "after"), 0);
  // Besides never reaching "after", the stopped sequence must also leave the running list.
  EXPECT_EQ(world.sequences().RunningCount(), 0u);
}

TEST_F(Fixture, InactiveObjectCannotStartSequences) {
  object.SetActive(false);
  // The argument is evaluated first, so a Sequence object exists even though the start is refused;
  // the handle is empty and no probe stays alive.
  SequenceHandle h = runner.StartSequence(runner.Forever());
  EXPECT_FALSE(h);
  EXPECT_EQ(FrameProbe::alive, 0);
}

}  // namespace
}  // namespace engine
