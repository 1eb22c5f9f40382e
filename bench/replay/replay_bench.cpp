// Cost of the kill-cam recorder and player per frame with N recorded objects, at the level's 300
// frames per second, and the memory a shot takes (counter `bytes_per_object_frame`: every byte the
// recording holds, frame headers included, over the object poses it describes; target at most 16, so
// that a 10-second shot of 150 objects fits in 7.2 MB: counter `shot_MB`; what its storage holds over
// what it wrote: `held_over_written`, target at most 1.25).
//
//   BM_ReplayRecord/N         every object moves at bullet speed and turns every frame (the worst case)
//   BM_ReplayRecordTypical/N  a shot: the bullet flies, characters of 11 parts walk in slow motion and
//                             fall one after another, props stand
//   BM_ReplayPlayback/N       playing a 10-second worst-case shot back
//   BM_ReplayFrameBaseline/N  the same world and movers without the recorder, to subtract
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/replay/replay_object.h"
#include "engine/replay/replay_recorder.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 300;
constexpr int kShotFrames = 3000;  // 10 real seconds
constexpr float kSlowMotion = 0.12f;

// Moves its object from frame `from` on: `realVelocity` and `spin` at real speed, `velocity` in slowed time.
class Actor : public Component {
 public:
  Vec3 velocity;
  Vec3 realVelocity;
  Vec3 spinAxis = Vec3::Up();
  float spin = 0;
  std::int64_t from = 0;

 protected:
  void Update() override {
    if (time().frameCount < from) return;
    Transform& t = transform();
    t.SetLocalPosition(t.localPosition() + velocity * time().deltaTime +
                       realVelocity * time().unscaledDeltaTime);
    if (spin != 0)
      t.SetLocalRotation(Quat::AngleAxis(spin * time().unscaledDeltaTime, spinAxis) * t.localRotation());
  }
};

struct Scene {
  std::unique_ptr<World> world = std::make_unique<World>();
  std::vector<Actor*> actors;
};

GameObject& Recorded(World& world, Vec3 position, GameObject* parent = nullptr, bool marked = true) {
  GameObject& object = world.CreateObject("Object", parent);
  object.transform().SetLocalPosition(position);
  if (marked) object.AddComponent<ReplayObject>();
  return object;
}

// Every object flies at about bullet speed in its own direction and turns about its own axis.
Scene WorstCase(int count, bool marked = true) {
  Scene scene;
  scene.world->SetTimeScale(kSlowMotion);
  for (int i = 0; i < count; ++i) {
    const float a = static_cast<float>(i);
    auto& actor = Recorded(*scene.world, {a * 0.7f, 1, a * 0.3f}, nullptr, marked).AddComponent<Actor>();
    actor.realVelocity = Vec3{std::sin(a), 0.3f * std::cos(a * 1.7f), 1}.Normalized() * 60;
    actor.spinAxis = Vec3{std::cos(a), 1, std::sin(a * 0.5f)};
    actor.spin = 90 + 7 * a;
    scene.actors.push_back(&actor);
  }
  return scene;
}

// One bullet, characters of a root and 10 limbs, and standing props. Half of the characters walk;
// each character dies in turn (its limbs tumble from then on).
Scene TypicalShot(int count) {
  Scene scene;
  World& world = *scene.world;
  world.SetTimeScale(kSlowMotion);
  auto& bullet = Recorded(world, {0, 1.5f, 0}).AddComponent<Actor>();
  bullet.realVelocity = {0.5f, 0, 60};
  bullet.spinAxis = Vec3::Forward();
  bullet.spin = 360;
  int made = 1;
  for (int character = 0; made + 11 <= count; ++character) {
    const float c = static_cast<float>(character);
    GameObject& root = Recorded(world, {c * 2 - 10, 0, 15 + c * 3});
    auto& walk = root.AddComponent<Actor>();
    if (character % 2 == 0) walk.velocity = {0, 0, -1.5f};
    const std::int64_t death = 200 + character * 180;
    for (int limb = 0; limb < 10; ++limb) {
      const float l = static_cast<float>(limb);
      auto& part = Recorded(world, {0.2f * (l - 5), 0.2f * l, 0}, &root).AddComponent<Actor>();
      part.from = death;
      part.realVelocity = Vec3{0.3f * (l - 5), -1.0f, 0.5f};
      part.spinAxis = Vec3{1, 0, l * 0.1f};
      part.spin = 120 + 10 * l;
    }
    made += 11;
  }
  for (; made < count; ++made) Recorded(world, {static_cast<float>(made), 0, 30});
  return scene;
}

struct ShotMemory {
  double bytes = 0;
  double held = 0;
  double objectFrames = 0;
  void Add(const ReplayRecording& recording) {
    bytes += static_cast<double>(recording.byteSize());
    held += static_cast<double>(recording.heldBytes());
    objectFrames += static_cast<double>(recording.objectFrames());
  }
};

void Report(benchmark::State& state, const ShotMemory& memory, int objects) {
  const double perObjectFrame = memory.objectFrames > 0 ? memory.bytes / memory.objectFrames : 0;
  state.counters["bytes_per_object_frame"] = perObjectFrame;
  state.counters["shot_MB"] = perObjectFrame * objects * kShotFrames / 1e6;
  state.counters["held_over_written"] = memory.bytes > 0 ? memory.held / memory.bytes : 0;
}

void RecordFrames(benchmark::State& state, Scene scene) {
  World& world = *scene.world;
  ReplayRecorder& recorder = ReplayRecorder::For(world);
  world.Step(kFrame);  // Start
  ShotMemory memory;
  recorder.BeginRecording();
  int frame = 0;
  for (auto _ : state) {
    world.Step(kFrame);
    if (++frame == kShotFrames) {  // a new shot, as at the next level
      memory.Add(recorder.recording());
      frame = 0;
      recorder.BeginRecording();
    }
  }
  if (memory.objectFrames == 0) memory.Add(recorder.recording());
  Report(state, memory, static_cast<int>(state.range(0)));
}

void BM_ReplayRecord(benchmark::State& state) {
  RecordFrames(state, WorstCase(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReplayRecord)->Arg(150)->Arg(40);

void BM_ReplayRecordTypical(benchmark::State& state) {
  RecordFrames(state, TypicalShot(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReplayRecordTypical)->Arg(150);

void BM_ReplayPlayback(benchmark::State& state) {
  Scene scene = WorstCase(static_cast<int>(state.range(0)));
  World& world = *scene.world;
  ReplayRecorder& recorder = ReplayRecorder::For(world);
  world.Step(kFrame);
  recorder.BeginRecording();
  for (int i = 0; i < kShotFrames; ++i) world.Step(kFrame);
  recorder.StopRecording();
  for (Actor* actor : scene.actors) actor->SetEnabled(false);
  world.SetTimeScale(1);
  recorder.BeginPlayback();
  for (auto _ : state) {
    world.Step(kFrame);
    if (recorder.playbackFinished()) recorder.BeginPlayback();
  }
  ShotMemory memory;
  memory.Add(recorder.recording());
  Report(state, memory, static_cast<int>(state.range(0)));
  state.counters["shot_bytes"] = static_cast<double>(recorder.recording().byteSize());
}
BENCHMARK(BM_ReplayPlayback)->Arg(150)->Arg(40);

void BM_ReplayFrameBaseline(benchmark::State& state) {
  Scene scene = WorstCase(static_cast<int>(state.range(0)), false);
  World& world = *scene.world;
  world.Step(kFrame);
  for (auto _ : state) world.Step(kFrame);
}
BENCHMARK(BM_ReplayFrameBaseline)->Arg(150);

}  // namespace
