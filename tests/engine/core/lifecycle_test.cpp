/*
 * Pins down when a World calls the hooks of its components, by having a component write each call
 * to a log that is compared with the expected sequence. Waking happens while objects are built or
 * activated, or when a batch closes; starting, the update calls and ordinary removal happen inside
 * Step. The cases then disturb that order by switching, creating and removing objects and
 * components, often from inside a hook. Most of them clear the log after the setup, so that only
 * the step under test is compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

// Logs every lifecycle call as "<name>.<hook>".
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  // Optional actions for a test to run from inside a hook. An empty one is skipped.
  std::function<void()> onAwake, onStart, onUpdate;

 protected:
  void Awake() override {
    // The entry is written before the action runs, so whatever the action causes appears after it
    // in the log.
    Log("Awake");
    if (onAwake) onAwake();
  }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override {
    Log("Start");
    if (onStart) onStart();
  }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override {
    Log("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* hook) { log_.push_back(name_ + "." + hook); }
  std::vector<std::string>& log_;
  std::string name_;
};

using Log = std::vector<std::string>;

TEST(Lifecycle, OneFrameRunsTheHooksInOrder) {
  Log log;  // outlives the world, whose teardown still logs
  World world;
  // With this fixed step a frame of 0.02 seconds holds exactly one FixedUpdate.
  world.time().fixedDeltaTime = 0.02f;
  GameObject& object = world.CreateObject("A");
  object.AddComponent<Recorder>(log, "a");
  // The object is active and no batch is open, so the component wakes inside AddComponent. Start
  // waits for the next Step.
  EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
  log.clear();
  world.Step(0.02);
  EXPECT_EQ(log, (Log{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  log.clear();
  world.Step(0.01);  // less than a fixed step
  EXPECT_EQ(log, (Log{"a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
  Log log;
  World world;
  world.CreateObject("A").AddComponent<Recorder>(log, "a");
  world.SetTimeScale(0.12f);
  int fixed = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // Cleared each frame so that the count covers this frame alone. A frame adds 1/60 * 0.12 =
    // 0.002 scaled seconds, so about one frame in ten has a fixed step.
    log.clear();
    world.Step(1.0 / 60.0);
    fixed += static_cast<int>(std::count(log.begin(), log.end(), "a.FixedUpdate"));
  }
  // One real second at 0.12 is 0.12 scaled seconds: six steps of 0.02.
  EXPECT_EQ(fixed, 6);
  EXPECT_NEAR(world.time().time, 0.12, 1e-6);
  EXPECT_NEAR(world.time().unscaledTime, 1.0, 1e-9);
}

// Components with only some of the frame calls: the frame passes by the calls a type lacks, and
// keeps calling the others in creation order, also after removals shift the world's lists.
class LateOnly : public Component {
 public:
  explicit LateOnly(Log& log) : log_(log) {}

 protected:
  void LateUpdate() override { log_.push_back("late.LateUpdate"); }

 private:
  Log& log_;
};
// Overrides no hook at all, so it takes a place among the components without ever adding to the
// log.
class Idle : public Component {};

TEST(Lifecycle, TheFrameCallsWhatEachTypeHasAndKeepsItsOrderAfterRemovals) {
  Log log;
  World world;
  world.time().fixedDeltaTime = 0.02f;
  GameObject& idle = world.CreateObject("Idle");
  idle.AddComponent<Idle>();
  world.CreateObject("Late").AddComponent<LateOnly>(log);
  world.CreateObject("A").AddComponent<Recorder>(log, "a");
  world.Step(0.02);
  log.clear();
  world.Step(0.02);
  EXPECT_EQ(log, (Log{"a.FixedUpdate", "a.Update", "late.LateUpdate", "a.LateUpdate"}));

  // Idle was created first, so taking it out moves the place of everything created after it.
  world.Destroy(idle);
  world.Step(0.02);  // removed at the end of this frame: the lists close up
  world.CreateObject("B").AddComponent<Recorder>(log, "b");
  world.Step(0.02);  // b starts
  log.clear();
  world.Step(0.02);
  EXPECT_EQ(log, (Log{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "late.LateUpdate",
                      "a.LateUpdate", "b.LateUpdate"}));
}

// Components switched off or on by another's Update in the middle of the walk: one switched off is
// not called again that frame; one switched on is called in the same walk when it comes after the
// caller in creation order, and from the next call on when it comes before.
TEST(Lifecycle, SwitchesDuringAWalkActAsIfEachComponentWereCheckedWhenReached) {
  struct Case {
    const char* name;
    int switchedOffFirst;  // -1: none
    int caller;
    // Receives the recorders and their objects in creation order, so index 0 is a and index 3 is
    // d.
    std::function<void(std::vector<Recorder*>&, std::vector<GameObject*>&)> action;
    Log expected;  // that frame's Update and LateUpdate calls
  };
  // In "on behind", c switches a on after the Update walk has passed it: a misses Update but gets
  // LateUpdate, which is a walk of its own. The last two cases differ in timing: Destroy leaves b
  // its calls until the end of the frame, while DestroyImmediate drops it before its Update is
  // reached.
  const Case cases[] = {
      {"off ahead",
       -1,
       0,
       [](auto& r, auto&) { r[2]->SetEnabled(false); },
       {"a.Update", "b.Update", "d.Update", "a.LateUpdate", "b.LateUpdate", "d.LateUpdate"}},
      {"off and on again ahead",
       -1,
       0,
       [](auto& r, auto&) {
         // Off and on again before the walk arrives must leave one call, neither lost nor doubled.
         r[2]->SetEnabled(false);
         r[2]->SetEnabled(true);
       },
       {"a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate",
        "d.LateUpdate"}},
      {"on ahead",
       2,
       0,
       [](auto& r, auto&) { r[2]->SetEnabled(true); },
       {"a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate",
        "d.LateUpdate"}},
      {"on behind",
       0,
       2,
       [](auto& r, auto&) { r[0]->SetEnabled(true); },
       {"b.Update", "c.Update", "d.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}},
      {"off behind",
       -1,
       2,
       [](auto& r, auto&) { r[0]->SetEnabled(false); },
       {"a.Update", "b.Update", "c.Update", "d.Update", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}},
      {"itself off",
       -1,
       1,
       [](auto& r, auto&) { r[1]->SetEnabled(false); },
       {"a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate", "c.LateUpdate", "d.LateUpdate"}},
      {"an object ahead switched off",
       -1,
       0,
       [](auto&, auto& o) { o[3]->SetActive(false); },
       {"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"an object ahead removed",
       -1,
       0,
       [](auto&, auto& o) { o[1]->world().Destroy(*o[1]); },
       {"a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate",
        "d.LateUpdate"}},
      {"an object ahead removed at once",
       -1,
       0,
       [](auto&, auto& o) { o[1]->world().DestroyImmediate(*o[1]); },
       {"a.Update", "c.Update", "d.Update", "a.LateUpdate", "c.LateUpdate", "d.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    World world;
    std::vector<GameObject*> objects;
    std::vector<Recorder*> recorders;
    for (const char* name : {"a", "b", "c", "d"}) {
      objects.push_back(&world.CreateObject(name));
      recorders.push_back(&objects.back()->AddComponent<Recorder>(log, name));
    }
    world.Step(0.01);  // every one starts
    // Done after the first step, so the component has already started and needs no Start when the
    // action switches it on again.
    if (c.switchedOffFirst >= 0) recorders[c.switchedOffFirst]->SetEnabled(false);
    bool done = false;
    recorders[c.caller]->onUpdate = [&] {
      // std::exchange sets the flag and returns its former value, so the action runs on the first
      // call only.
      if (std::exchange(done, true)) return;
      c.action(recorders, objects);
    };
    log.clear();
    world.Step(0.01);
    // Keeps just the two walks being compared. The dot matters: "a.FixedUpdate" ends with "Update"
    // but not with ".Update", so it is dropped along with the enable, disable and destroy entries.
    std::erase_if(log, [](const std::string& entry) {
      return !entry.ends_with(".Update") && !entry.ends_with(".LateUpdate");
    });
    EXPECT_EQ(log, c.expected);
  }
}

// Many components switched on during one walk, newest first: those ahead of the caller are called in
// the same walk and all of them in creation order, more than the lists keep waiting beside them.
TEST(Lifecycle, ManyComponentsSwitchedOnDuringAWalkAreCalledInCreationOrder) {
  Log log;
  World world;
  auto& caller = world.CreateObject("caller").AddComponent<Recorder>(log, "caller");
  std::vector<Recorder*> others;
  for (int i = 0; i < 600; ++i)
    others.push_back(&world.CreateObject("o").AddComponent<Recorder>(log, std::to_string(i)));
  world.Step(0.01);
  for (Recorder* r : others) r->SetEnabled(false);
  bool done = false;
  caller.onUpdate = [&] {
    if (std::exchange(done, true)) return;
    // Switching on from the newest to the oldest makes the order of the requests the opposite of
    // the creation order, so a walk that merely appended them would fail.
    for (auto it = others.rbegin(); it != others.rend(); ++it) (*it)->SetEnabled(true);
  };
  log.clear();
  world.Step(0.01);
  std::erase_if(log, [](const std::string& entry) { return !entry.ends_with(".Update"); });
  // The caller and the 600 others, each called once. The caller was created first and holds entry
  // 0, which is why component i is looked up at i + 1.
  ASSERT_EQ(log.size(), 601u);
  for (int i = 0; i < 600; ++i)
    EXPECT_EQ(log[static_cast<std::size_t>(i) + 1], std::to_string(i) + ".Update");
}

TEST(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
  Log log;
  World world;
  GameObject& object = world.CreateObject("A");
  // Switched off before the component is added; on an active object AddComponent would wake it at
  // once.
  object.SetActive(false);
  object.AddComponent<Recorder>(log, "a");
  world.Step(0.02);
  EXPECT_TRUE(log.empty());
  object.SetActive(true);
  EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
  log.clear();
  world.Step(0.02);
  EXPECT_EQ(log.front(), "a.Start");
}

TEST(Lifecycle, DeactivatingAParentDisablesEverythingBelowAndReactivatingEnablesAgain) {
  Log log;
  World world;
  GameObject& parent = world.CreateObject("P");
  GameObject& child = world.CreateObject("C", &parent);
  parent.AddComponent<Recorder>(log, "p");
  child.AddComponent<Recorder>(log, "c");
  world.Step(0.02);
  log.clear();

  parent.SetActive(false);
  // The calls happen inside SetActive, without a Step, and the parent comes before the child.
  EXPECT_EQ(log, (Log{"p.OnDisable", "c.OnDisable"}));
  // The child's own flag is untouched; only its state in the hierarchy follows the parent. That is
  // how reactivating the parent can bring it back.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  log.clear();
  world.Step(0.02);
  EXPECT_TRUE(log.empty());

  parent.SetActive(true);
  EXPECT_EQ(log, (Log{"p.OnEnable", "c.OnEnable"}));  // no second Awake or Start
  log.clear();
  world.Step(0.02);
  EXPECT_EQ(log,
            (Log{"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentWakesButDoesNotStartUntilEnabled) {
  Log log;
  World world;
  GameObject& object = world.CreateObject("A");
  object.SetActive(false);
  auto& rec = object.AddComponent<Recorder>(log, "a");
  rec.SetEnabled(false);
  object.SetActive(true);
  // Awake depends on the object being active, while OnEnable and Start also need the component to
  // be enabled.
  EXPECT_EQ(log, (Log{"a.Awake"}));
  world.Step(0.02);
  EXPECT_EQ(log, (Log{"a.Awake"}));
  rec.SetEnabled(true);
  world.Step(0.02);
  EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
  Log log;
  World world;
  GameObject& object = world.CreateObject("A");
  auto& spawner = object.AddComponent<Recorder>(log, "a");
  bool spawned = false;
  spawner.onUpdate = [&] {
    // Without this check every later Update would create another B.
    if (spawned) return;
    spawned = true;
    world.CreateObject("B").AddComponent<Recorder>(log, "b");
  };
  world.Step(0.01);
  // B wakes at once in the middle of a's Update, yet it gets neither Start nor LateUpdate in this
  // frame.
  EXPECT_EQ(log,
            (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  log.clear();
  world.Step(0.01);
  // Start comes before the new component's first FixedUpdate. The two steps of 0.01 add up to one
  // fixed step of 0.02, which is why FixedUpdate appears in this frame and not in the one before.
  EXPECT_EQ(log, (Log{"b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                      "b.LateUpdate"}));
}

TEST(Lifecycle, BatchWakesOnlyAfterEverythingIsBuilt) {
  Log log;
  World world;
  GameObject* second = nullptr;
  {
    World::Batch batch(world);
    auto& first = world.CreateObject("A").AddComponent<Recorder>(log, "a");
    // The lambda reads second when it runs, not when it is set. Without the batch, Awake would
    // already have run inside AddComponent, before this action was in place.
    first.onAwake = [&] { log.push_back(second ? "a saw B" : "a missed B"); };
    second = &world.CreateObject("B");
    second->AddComponent<Recorder>(log, "b");
    EXPECT_TRUE(log.empty());
  }
  // Closing the batch wakes the components one after the other: a gets both Awake and OnEnable
  // before b gets its Awake.
  EXPECT_EQ(log, (Log{"a.Awake", "a saw B", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

// Objects taken down while they wait to wake (in a batch) or to start (before their first frame), in
// any order: the others still wake and start once each, and the ones taken down never do.
TEST(Lifecycle, ObjectsTakenDownWhileQueuedNeverWakeOrStartAndTheOthersDo) {
  struct Case {
    const char* name;
    bool inBatch;
    std::vector<int> removed;  // of five, in this order
  };
  const Case cases[] = {
      {"before waking, the first and the last", true, {0, 4}},
      {"before waking, newest first", true, {4, 3, 2}},
      {"before starting, oldest first", false, {0, 1, 2}},
      {"before starting, the middle one", false, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    World world;
    std::vector<GameObject*> objects;
    {
      World::Batch batch(world);
      for (int i = 0; i < 5; ++i) {
        objects.push_back(&world.CreateObject("O" + std::to_string(i)));
        objects.back()->AddComponent<Recorder>(log, std::to_string(i));
      }
      // The batch is still open here, so these objects go while they wait to wake. The removals
      // after the block find every object awake but none started.
      if (c.inBatch)
        for (int i : c.removed) world.DestroyImmediate(*objects[i]);
    }
    if (!c.inBatch)
      for (int i : c.removed) world.DestroyImmediate(*objects[i]);
    world.Step(0.01);
    for (int i = 0; i < 5; ++i) {
      const bool gone = std::find(c.removed.begin(), c.removed.end(), i) != c.removed.end();
      const std::string name = std::to_string(i);
      // Only a removal inside the batch prevents Awake; the objects removed later had woken when
      // the batch closed. Start is missing in both cases.
      EXPECT_EQ(std::count(log.begin(), log.end(), name + ".Awake"), gone && c.inBatch ? 0 : 1) << name;
      EXPECT_EQ(std::count(log.begin(), log.end(), name + ".Start"), gone ? 0 : 1) << name;
    }
  }
}

TEST(Lifecycle, RemovalHappensAtTheEndOfTheFrame) {
  Log log;
  World world;
  GameObject& object = world.CreateObject("A");
  GameObject& child = world.CreateObject("Child", &object);
  auto& rec = object.AddComponent<Recorder>(log, "a");
  child.AddComponent<Recorder>(log, "c");
  Ref<GameObject> ref(object), childRef(child);
  // Destroy only asks for the removal, so the object can call it from its own Update and still
  // finish the frame.
  rec.onUpdate = [&] { world.Destroy(object); };
  world.Step(0.01);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  // Both still updated in the frame of the call; removed after LateUpdate.
  EXPECT_EQ(std::count(log.begin(), log.end(), "c.LateUpdate"), 1);
  const Log tail(log.end() - 4, log.end());
  // The whole subtree is disabled before any of it is destroyed, with the parent first in both
  // rounds.
  EXPECT_EQ(tail, (Log{"a.OnDisable", "c.OnDisable", "a.OnDestroy", "c.OnDestroy"}));
  EXPECT_EQ(world.ObjectCount(), 0u);
}

// Its OnDisable adds components to its own object, as a twin handed over on the way out would.
class AddsOnDisable : public Component {
 public:
  AddsOnDisable(Log& log, int count) : log_(log), count_(count) {}

 protected:
  void OnDisable() override {
    // Runs while the object is already being taken down, so the list of components grows during
    // the very pass that is disabling them.
    for (int i = 0; i < count_; ++i) gameObject().AddComponent<Recorder>(log_, "late" + std::to_string(i));
  }

 private:
  Log& log_;
  int count_;
};

TEST(Lifecycle, RemovingAnObjectWhoseOnDisableAddsComponentsTakesThemDownToo) {
  Log log;
  World world;
  GameObject& object = world.CreateObject("A");
  object.AddComponent<Recorder>(log, "a");
  object.AddComponent<AddsOnDisable>(log, 16);  // enough to move the object's list of components
  // Added after the component that grows the list, so b is reached once the list has changed. It
  // must be neither skipped nor called twice.
  object.AddComponent<Recorder>(log, "b");
  Ref<GameObject> ref(object);
  world.Step(0.01);
  world.Destroy(object);
  world.Step(0.01);
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b.OnDisable"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b.OnDestroy"), 1);
  for (int i = 0; i < 16; ++i) {
    const std::string late = "late" + std::to_string(i);
    // Even a component added this late wakes, and so it must get its OnDestroy as well, once each.
    EXPECT_EQ(std::count(log.begin(), log.end(), late + ".Awake"), 1) << late;
    EXPECT_EQ(std::count(log.begin(), log.end(), late + ".OnDestroy"), 1) << late;
  }
}

TEST(Lifecycle, RemovalAfterADelayUsesScaledTime) {
  World world;
  GameObject& object = world.CreateObject("A");
  Ref<GameObject> ref(object);
  world.Destroy(object, 1.0f);
  // Set after the removal was asked for: the delay counts the scaled time of the steps that
  // follow, not a moment in real time fixed at the call.
  world.SetTimeScale(0.5f);
  for (int i = 0; i < 19; ++i) world.Step(0.1);
  EXPECT_TRUE(ref);  // 0.95 scaled seconds
  world.Step(0.1);
  // The step before reaches 20 * 0.05 = 1.0, right on the limit, where rounding could go either
  // way. This one goes past it to 1.05.
  world.Step(0.1);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, RemovingAComponentLeavesItsObject) {
  Log log;
  World world;
  GameObject& object = world.CreateObject("A");
  auto& rec = object.AddComponent<Recorder>(log, "a");
  Ref<Component> ref(rec);
  world.Step(0.01);
  world.Destroy(rec);
  // The component stays valid until the end of the next step, just as a removed object does.
  EXPECT_TRUE(ref);
  world.Step(0.01);
  EXPECT_FALSE(ref);
  EXPECT_EQ(object.components().size(), 0u);
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, FindReturnsTheFirstLiveInstance) {
  Log log;
  World world;
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  a.AddComponent<Recorder>(log, "a");
  auto& second = b.AddComponent<Recorder>(log, "b");
  a.SetActive(false);
  // a was created first, but its object is inactive, so the search passes over it.
  EXPECT_EQ(world.Find<Recorder>(), &second);
  EXPECT_EQ(world.FindAll<Recorder>().size(), 1u);
  EXPECT_EQ(world.FindAll<Recorder>(/*includeInactive=*/true).size(), 2u);
  world.Destroy(b);
  world.Step(0.01);
  // Only the recorder on the inactive A remains, and the plain search does not count it.
  EXPECT_EQ(world.Find<Recorder>(), nullptr);
}

TEST(Lifecycle, ComponentLookupsOnChildrenAndParents) {
  Log log;
  World world;
  GameObject& root = world.CreateObject("Root");
  GameObject& mid = world.CreateObject("Mid", &root);
  GameObject& leafA = world.CreateObject("LeafA", &mid);
  GameObject& leafB = world.CreateObject("LeafB", &root);
  auto& inA = leafA.AddComponent<Recorder>(log, "leafA");
  auto& inB = leafB.AddComponent<Recorder>(log, "leafB");
  // LeafB is a direct child of Root and nearer than LeafA, so a search level by level would return
  // it instead.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &inA);  // depth-first
  EXPECT_EQ(leafA.GetComponentInParent<Recorder>(), &inA);   // own object first
  // The search goes from Mid up to Root and never down, so the recorder on LeafA below does not
  // count.
  EXPECT_EQ(mid.GetComponentInParent<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2u);
  // LeafA's own flag stays on, but it is inactive through Mid, which is enough to leave it out.
  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &inB);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(/*includeInactive=*/true), &inA);
}

TEST(Lifecycle, UnloadingASceneKeepsObjectsKeptAcrossLoads) {
  Log log;
  World world;
  GameObject& kept = world.CreateObject("Manager");
  world.KeepAcrossLoads(kept);
  GameObject& level = world.CreateObject("Enemy");
  level.AddComponent<Recorder>(log, "enemy");
  Ref<GameObject> keptRef(kept), levelRef(level);
  // The scene's objects are gone when this returns, with no Step needed.
  world.UnloadScene(world.activeSceneId());
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(levelRef);
  EXPECT_EQ(log.back(), "enemy.OnDestroy");
}

}  // namespace
}  // namespace engine
