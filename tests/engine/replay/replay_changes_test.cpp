// The recorder samples only the tracks whose objects changed since their last sample. Objects that
// stand, start or stop moving, are carried by an unrecorded parent, change parent or scale, are
// switched off and on, lose their marker and get it back, go, or come during the shot: the recording
// reads back exactly as one written from every track every frame, and the replay shows each object
// where it was live.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/replay/replay_reader.h"
#include "engine/replay/replay_writer.h"
#include "tests/engine/replay/replay_test_support.h"

namespace engine {
namespace {
using namespace replay_test;

constexpr double kFrame = 1.0 / 60;
constexpr int kFrames = 60;

// Writes every listed object every frame, after the recorder (it is added later), as the recorder
// once did: the reference the recorder's own recording is held to.
class EveryTrackEveryFrame : public WorldModule {
 public:
  std::vector<Ref<GameObject>> objects;
  ReplayRecording recording;

  void Begin(World& world) {
    start_ = world.time().unscaledTime;
    for (std::size_t i = 0; i < objects.size(); ++i) writer_.AddTrack();
    recording_ = true;
    Sample(world);
  }
  void Add(GameObject& object) {
    objects.emplace_back(object);
    writer_.AddTrack();
  }
  void LateFrame(World& world) override {
    if (recording_) Sample(world);
  }

 private:
  void Sample(World& world) {
    writer_.BeginFrame(static_cast<float>(world.time().unscaledTime - start_));
    for (std::size_t i = 0; i < objects.size(); ++i) {
      GameObject* object = objects[i].Get();
      if (object == nullptr || object->GetComponent<ReplayObject>() == nullptr) {
        writer_.End(i);
        continue;
      }
      const Transform& t = object->transform();
      writer_.Write(i, {t.position(), t.rotation(), t.localScale(), object->activeSelf()});
    }
  }
  ReplayWriter writer_{recording};
  double start_ = 0;
  bool recording_ = false;
};

// Runs the actions given for a frame in that frame's Update.
class Script : public Component {
 public:
  std::map<std::int64_t, std::vector<std::function<void()>>> at;

 protected:
  void Update() override {
    auto it = at.find(time().frameCount);
    if (it == at.end()) return;
    for (auto& action : it->second) action();
  }
};

void ExpectSameReading(const ReplayRecording& actual, const ReplayRecording& expected) {
  ASSERT_EQ(actual.frames().size(), expected.frames().size());
  ASSERT_EQ(actual.trackCount(), expected.trackCount());
  EXPECT_EQ(actual.byteSize(), expected.byteSize());
  EXPECT_EQ(actual.objectFrames(), expected.objectFrames());
  ReplayReader a, e;
  a.Rewind(actual);
  e.Rewind(expected);
  for (std::size_t f = 0; f < expected.frames().size(); ++f) {
    const float time = expected.frames()[f].time;
    EXPECT_EQ(actual.frames()[f].time, time);
    a.AdvanceTo(time);
    e.AdvanceTo(time);
    for (std::size_t track = 0; track < expected.trackCount(); ++track) {
      ReplayPose pa, pe;
      const TrackPhase phase = e.Read(track, pe);
      ASSERT_EQ(a.Read(track, pa), phase) << "frame " << f << " track " << track;
      if (phase != TrackPhase::Present) continue;
      EXPECT_TRUE(pa.position == pe.position && pa.rotation == pe.rotation && pa.scale == pe.scale &&
                  pa.active == pe.active)
          << "frame " << f << " track " << track;
    }
  }
}

TEST(ReplayChanges, OnlyChangedTracksAreSampledAndTheRecordingReadsAsIfAllWere) {
  World world;
  ReplayRecorder& recorder = ReplayRecorder::For(world);
  auto& reference = world.AddModule(std::make_unique<EveryTrackEveryFrame>());
  auto& script = world.CreateObject("Script").AddComponent<Script>();

  GameObject& stander = Marked(world, "Stander", {1, 0, 4});
  GameObject& starter = Marked(world, "Starter", {2, 0, 4});
  auto& starterMove = starter.AddComponent<Mover>();
  starterMove.scaledVelocity = {0, 0, 3};
  starterMove.SetEnabled(false);
  GameObject& stopper = Marked(world, "Stopper", {3, 0, 4});
  auto& stopperMove = stopper.AddComponent<Mover>();
  stopperMove.realVelocity = {0, 1, 0};
  stopperMove.spin = 90;
  // Carried by a parent that is not recorded, standing still itself.
  GameObject& carrier = world.CreateObject("Carrier");
  auto& carry = carrier.AddComponent<Mover>();
  carry.realVelocity = {-2, 0, 0};
  carry.SetEnabled(false);
  GameObject& rider = Marked(world, "Rider", {0, 1, 0}, &carrier);
  GameObject& hopper = Marked(world, "Hopper", {4, 0, 4});
  GameObject& grower = Marked(world, "Grower", {5, 0, 4});
  GameObject& blinker = Marked(world, "Blinker", {6, 0, 4});
  GameObject& leaver = Marked(world, "Leaver", {7, 0, 4});
  GameObject& unmarked = Marked(world, "Unmarked", {8, 0, 4});
  auto& unmarkedMove = unmarked.AddComponent<Mover>();
  unmarkedMove.realVelocity = {0, 0, 1};
  std::vector<GameObject*> objects{&stander, &starter, &stopper, &rider,   &hopper,
                                   &grower,  &blinker, &leaver,  &unmarked};
  for (GameObject* o : objects) reference.objects.emplace_back(*o);
  GameObject* late = nullptr;

  auto& at = script.at;
  at[12].push_back([&] { starterMove.SetEnabled(true); });
  at[20].push_back([&] { carry.SetEnabled(true); });
  at[22].push_back([&] { stopperMove.SetEnabled(false); });
  at[25].push_back([&] { hopper.SetParent(&carrier, /*worldPositionStays=*/false); });
  at[15].push_back([&] { grower.transform().SetLocalScale({1, 2, 1}); });
  at[10].push_back([&] { blinker.SetActive(false); });
  at[40].push_back([&] { blinker.SetActive(true); });
  at[35].push_back([&] { world.Destroy(leaver); });
  at[18].push_back([&] { world.Destroy(*unmarked.GetComponent<ReplayObject>()); });
  at[45].push_back([&] { unmarked.AddComponent<ReplayObject>(); });
  at[30].push_back([&] {
    late = &Marked(world, "Late", {9, 0, 4});
    late->AddComponent<Mover>().realVelocity = {1, 0, 0};
    reference.Add(*late);
  });
  at[50].push_back([&] { carry.SetEnabled(false); });

  world.Step(kFrame);  // everything starts
  recorder.BeginRecording();
  reference.Begin(world);
  // Live poses, by object, of every frame (the first one before any step).
  std::map<const GameObject*, std::vector<Snapshot>> truth;
  auto snapshot = [&] {
    for (GameObject* o : objects) {
      if (o != &leaver || world.time().frameCount <= 35) truth[o].push_back(Take(*o));
    }
    if (late) truth[late].push_back(Take(*late));
  };
  snapshot();
  for (int i = 0; i < kFrames; ++i) {
    world.Step(kFrame);
    snapshot();
  }
  recorder.StopRecording();
  ASSERT_NE(late, nullptr);
  ExpectSameReading(recorder.recording(), reference.recording);

  StopMovers(world);
  const Vec3 carried = carrier.transform().position();
  recorder.BeginPlayback();
  for (int i = 0; i <= kFrames; ++i) {
    if (i > 0) world.Step(kFrame);
    const std::string where = "frame " + std::to_string(i);
    for (GameObject* o : {&stander, &starter, &stopper, &rider, &hopper, &grower})
      ExpectPose(*o, truth[o][static_cast<std::size_t>(i)], where);
    // Switched off in frame 10, it stays on through the replay's frame 10 (as a contact that switched
    // something off can happen again) and is off from the next.
    if (i != 10) ExpectPose(blinker, truth[&blinker][static_cast<std::size_t>(i)], where);
    EXPECT_EQ(carrier.transform().position(), carried);  // not recorded: left where it ended
    if (i <= 17 || i >= 45) ExpectPose(unmarked, truth[&unmarked][static_cast<std::size_t>(i)], where);
    if (i >= 30) ExpectPose(*late, truth[late][static_cast<std::size_t>(i - 30)], where);
    if (HasFailure()) return;
  }
}

// A shot long enough to end in a second block of the recording, where nothing moves for most of it
// and then everything does: standing frames cost only their clear bits, and the moves after them
// are recorded from where the objects stood.
TEST(ReplayChanges, AStandingCrowdThatStartsMovingReplaysRight) {
  World world;
  ReplayRecorder& recorder = ReplayRecorder::For(world);
  auto& reference = world.AddModule(std::make_unique<EveryTrackEveryFrame>());
  std::vector<GameObject*> crowd;
  std::vector<Mover*> movers;
  for (int i = 0; i < 200; ++i) {
    crowd.push_back(&Marked(world, "Walker" + std::to_string(i), {float(i % 20), 0, float(i / 20)}));
    movers.push_back(&crowd.back()->AddComponent<Mover>());
    movers.back()->scaledVelocity = {0, 0, 1 + float(i % 7)};
    movers.back()->SetEnabled(false);
    reference.objects.emplace_back(*crowd.back());
  }
  world.Step(kFrame);
  recorder.BeginRecording();
  reference.Begin(world);
  std::vector<std::vector<Snapshot>> truth(1);
  for (GameObject* o : crowd) truth.back().push_back(Take(*o));
  for (int frame = 1; frame <= 400; ++frame) {
    if (frame == 300)
      for (Mover* m : movers) m->SetEnabled(true);
    world.Step(kFrame);
    truth.emplace_back();
    for (GameObject* o : crowd) truth.back().push_back(Take(*o));
  }
  recorder.StopRecording();
  ExpectSameReading(recorder.recording(), reference.recording);
  // Standing, a frame is its header and its 25 bytes of clear bits.
  const std::size_t standingFrameBytes = sizeof(ReplayRecording::Frame) + 200 / 8;
  EXPECT_LT(recorder.recording().byteSize(), 300 * standingFrameBytes + 101 * 200 * 12);

  StopMovers(world);
  recorder.BeginPlayback();
  for (int frame = 0; frame <= 400; ++frame) {
    if (frame > 0) world.Step(kFrame);
    for (std::size_t k = 0; k < crowd.size(); k += 13)
      ExpectPose(*crowd[k], truth[static_cast<std::size_t>(frame)][k], "frame " + std::to_string(frame));
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace engine
