#include "engine/replay/replay_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "tests/engine/replay/replay_test_support.h"

namespace engine {
namespace {
using namespace replay_test;

struct ShotCase {
  float timeScale;
  double frameTime;
};

class RecordedPath : public ::testing::TestWithParam<ShotCase> {};

// A bullet flying and spinning at real speed, a walking, turning enemy in slowed time and its head (a
// child with a turn of its own): each frame of the replay puts all three where they were, although
// their movers go on moving them, and a camera that follows the bullet live sees it there in the same
// frame.
TEST_P(RecordedPath, IsReproducedFrameByFrame) {
  const ShotCase shot = GetParam();
  World world;
  world.SetTimeScale(shot.timeScale);
  GameObject& bullet = Marked(world, "Bullet", {0, 1.5f, 0});
  auto& flight = bullet.AddComponent<Mover>();
  flight.realVelocity = {1.5f, 0.2f, 60};
  flight.spinAxis = {1, 0.3f, 0};
  flight.spin = 720;
  GameObject& enemy = Marked(world, "Enemy", {2, 0, 12});
  auto& walk = enemy.AddComponent<Mover>();
  walk.scaledVelocity = {1.5f, 0, -0.5f};
  walk.spin = 90 / shot.timeScale;
  GameObject& head = Marked(world, "Head", {0, 1.7f, 0}, &enemy);
  auto& nod = head.AddComponent<Mover>();
  nod.spinAxis = Vec3::Right();
  nod.spin = 200;
  // Not recorded: follows the bullet live, and must keep up with it in the replay too.
  GameObject& camera = world.CreateObject("Camera");
  camera.AddComponent<Follower>().target = &bullet;
  const std::vector<GameObject*> objects{&bullet, &enemy, &head, &camera};

  ReplayRecorder& recorder = ReplayRecorder::For(world);
  recorder.BeginRecording();
  std::vector<std::vector<Snapshot>> truth;
  auto snapshot = [&] {
    truth.emplace_back();
    for (GameObject* o : objects) truth.back().push_back(Take(*o));
  };
  snapshot();
  const int frames = 300;
  for (int i = 0; i < frames; ++i) {
    world.Step(shot.frameTime);
    snapshot();
  }
  recorder.StopRecording();
  EXPECT_NEAR(recorder.duration(), frames * shot.frameTime, 1e-4);
  for (GameObject* o : objects) o->transform().SetLocalPosition({-50, -50, -50});

  recorder.BeginPlayback();
  for (int i = 0; i <= frames; ++i) {
    if (i > 0) world.Step(shot.frameTime);
    // The camera is checked from the first frame that ran its LateUpdate.
    const std::size_t checked = i > 0 ? objects.size() : objects.size() - 1;
    for (std::size_t k = 0; k < checked; ++k)
      ExpectPose(*objects[k], truth[i][k], "frame " + std::to_string(i));
    if (HasFailure()) return;
  }
  EXPECT_TRUE(recorder.playbackFinished());
}

INSTANTIATE_TEST_SUITE_P(TimeScalesAndFrameRates, RecordedPath,
                         ::testing::Values(ShotCase{0.12f, 1.0 / 60}, ShotCase{1.0f, 1.0 / 60},
                                           ShotCase{0.12f, 1.0 / 300}, ShotCase{1.0f, 1.0 / 30}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                           return "TimeScale" + std::to_string(static_cast<int>(info.param.timeScale * 100)) +
                                  "At" + std::to_string(static_cast<int>(1 / info.param.frameTime + 0.5)) +
                                  "fps";
                         });

// Begun from game code inside a frame, as the shooter does: the shot's length is real time at any
// time scale, and the replay takes exactly as long.
TEST(ReplayRecorder, DurationIsRealSecondsAndPlaybackTakesAsLong) {
  for (float timeScale : {0.12f, 1.0f}) {
    SCOPED_TRACE(timeScale);
    World world;
    world.SetTimeScale(timeScale);
    GameObject& bullet = Marked(world, "Bullet");
    bullet.AddComponent<Mover>().realVelocity = {0, 0, 60};
    auto& hook = world.CreateObject("Shooter").AddComponent<Hook>();
    ReplayRecorder& recorder = ReplayRecorder::For(world);
    world.Step(1.0 / 30);  // Start
    hook.action = [&] { recorder.BeginRecording(); };
    world.Step(1.0 / 30);
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_FLOAT_EQ(recorder.duration(), 0.0f);
    for (int i = 0; i < 90; ++i) world.Step(1.0 / 30);
    EXPECT_NEAR(recorder.duration(), 3.0f, 1e-4f);

    hook.action = [&] { recorder.BeginPlayback(); };
    world.Step(1.0 / 30);
    EXPECT_TRUE(recorder.isReplaying());
    EXPECT_FALSE(recorder.isRecording());
    for (int i = 0; i < 89; ++i) world.Step(1.0 / 30);
    EXPECT_FALSE(recorder.playbackFinished());
    world.Step(1.0 / 30);
    EXPECT_TRUE(recorder.playbackFinished());
    EXPECT_NEAR(recorder.playbackTime(), 3.0f, 1e-4f);
  }
}

// A kill-cam slows the replay around a kill: from the moment a rate is set, that many recorded
// seconds pass per real second; the poses follow the recording, and a new playback starts at rate 1.
TEST(ReplayRecorder, ThePlaybackRateSetsRecordedSecondsPerRealSecond) {
  World world;
  GameObject& bullet = Marked(world, "Bullet");
  auto& mover = bullet.AddComponent<Mover>();
  mover.realVelocity = {0, 0, 10};
  ReplayRecorder& recorder = ReplayRecorder::For(world);
  const Snapshot start = Take(bullet);
  recorder.BeginRecording();
  for (int i = 0; i < 60; ++i) world.Step(1.0 / 30);  // 2 s, 20 m
  mover.SetEnabled(false);

  recorder.BeginPlayback();
  const struct {
    float rate;
    int frames;         // at 1/30 s
    float playedAfter;  // recorded seconds since the playback began
  } steps[] = {{1, 6, 0.2f}, {0.25f, 12, 0.3f}, {0, 3, 0.3f}, {2, 9, 0.9f}, {1, 60, 2.9f}};
  for (const auto& step : steps) {
    recorder.SetPlaybackRate(step.rate);
    for (int i = 0; i < step.frames; ++i) world.Step(1.0 / 30);
    SCOPED_TRACE(step.rate);
    EXPECT_NEAR(recorder.playbackTime(), step.playedAfter, 1e-3f);
    EXPECT_NEAR(bullet.transform().position().z, start.position.z + 10 * std::min(step.playedAfter, 2.0f),
                1e-2f);
  }
  recorder.SetPlaybackRate(-3);
  EXPECT_EQ(recorder.playbackRate(), 0.0f) << "no playing backwards";
  recorder.BeginPlayback();
  EXPECT_EQ(recorder.playbackRate(), 1.0f);
}

TEST(ReplayRecorder, ANewRecordingDiscardsThePrevious) {
  World world;
  GameObject& bullet = Marked(world, "Bullet");
  auto& mover = bullet.AddComponent<Mover>();
  ReplayRecorder& recorder = ReplayRecorder::For(world);
  mover.realVelocity = {10, 0, 0};
  recorder.BeginRecording();
  for (int i = 0; i < 60; ++i) world.Step(1.0 / 60);

  mover.realVelocity = {0, 0, -10};
  const Snapshot secondStart = Take(bullet);
  recorder.BeginRecording();
  for (int i = 0; i < 15; ++i) world.Step(1.0 / 60);
  const Snapshot secondEnd = Take(bullet);
  EXPECT_NEAR(recorder.duration(), 0.25f, 1e-4f);

  mover.realVelocity = {};
  recorder.BeginPlayback();
  ExpectPose(bullet, secondStart, "start");
  for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
  ExpectPose(bullet, secondEnd, "end");
}

// Played back at ten times the recorded frame rate, the poses between samples follow the straight
// line and the steady turn that the samples were taken from.
TEST(ReplayRecorder, InterpolatesBetweenSamples) {
  World world;
  GameObject& bullet = Marked(world, "Bullet", {1, 2, 3});
  bullet.transform().SetLocalRotation(Quat::Euler(10, 20, 0));
  auto& mover = bullet.AddComponent<Mover>();
  mover.realVelocity = {3, -1, 20};
  mover.spin = 45;
  ReplayRecorder& recorder = ReplayRecorder::For(world);
  const Snapshot start = Take(bullet);
  recorder.BeginRecording();
  for (int i = 0; i < 30; ++i) world.Step(1.0 / 30);
  mover.SetEnabled(false);

  recorder.BeginPlayback();
  for (int j = 1; j <= 330; ++j) {
    world.Step(1.0 / 300);
    const float elapsed = std::min(j / 300.0f, 1.0f);
    const Snapshot expected{start.position + mover.realVelocity * elapsed,
                            Quat::AngleAxis(45 * elapsed, Vec3::Up()) * start.rotation};
    ExpectPose(bullet, expected, "playback frame " + std::to_string(j));
    if (HasFailure()) return;
  }
}

TEST(ReplayRecorder, HoldsTheLastPoseAfterTheEndUntilStopped) {
  World world;
  GameObject& bullet = Marked(world, "Bullet");
  auto& mover = bullet.AddComponent<Mover>();
  mover.realVelocity = {0, 0, 30};
  mover.spin = 90;
  ReplayRecorder& recorder = ReplayRecorder::For(world);
  recorder.BeginRecording();
  for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
  const Snapshot last = Take(bullet);

  mover.SetEnabled(false);
  recorder.BeginPlayback();
  for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
  EXPECT_TRUE(recorder.playbackFinished());
  for (int i = 0; i < 20; ++i) {
    bullet.transform().SetPosition({9, 9, 9});  // put back at the next frame
    world.Step(1.0 / 60);
    ExpectPose(bullet, last, "held " + std::to_string(i));
  }
  EXPECT_TRUE(recorder.isReplaying());

  recorder.StopPlayback();
  EXPECT_FALSE(recorder.isReplaying());
  mover.SetEnabled(true);
  world.Step(1.0 / 60);
  EXPECT_GT(Distance(bullet.transform().position(), last.position), 0.4f);
}

// Only the recorder poses what it plays back; re-parenting keeps the world pose; the hold ends with
// the replay.
TEST(ReplayRecorder, NothingElseMovesAReplayedObjectUntilThePlaybackStops) {
  World world;
  GameObject& bullet = Marked(world, "Bullet");
  GameObject& board = world.CreateObject("Board");
  board.transform().SetPosition({0, 0, 5});
  ReplayRecorder& recorder = ReplayRecorder::For(world);
  recorder.BeginRecording();
  for (int i = 0; i < 10; ++i) {
    bullet.transform().SetPosition({0, 0, float(i + 1)});
    world.Step(1.0 / 60);
  }
  recorder.BeginPlayback();
  const Snapshot first = Take(bullet);
  EXPECT_TRUE(bullet.transform().held());
  bullet.transform().SetPosition({7, 7, 7});
  bullet.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
  bullet.transform().Translate({1, 0, 0});
  ExpectPose(bullet, first, "moved by others");
  bullet.SetParent(&board, true);
  ExpectPose(bullet, first, "re-parented");
  bullet.SetParent(nullptr, true);
  world.Step(1.0 / 60);
  EXPECT_NEAR(bullet.transform().position().z, 1, 2 * kMaxPositionError);

  recorder.StopPlayback();
  EXPECT_FALSE(bullet.transform().held());
  bullet.transform().SetPosition({7, 7, 7});
  EXPECT_EQ(bullet.transform().position(), (Vec3{7, 7, 7}));
}

TEST(ReplayRecorder, StartsAndStopsAsAsked) {
  World world;
  ReplayRecorder& recorder = ReplayRecorder::For(world);
  EXPECT_FALSE(recorder.isRecording());
  EXPECT_FALSE(recorder.isReplaying());
  EXPECT_FLOAT_EQ(recorder.duration(), 0.0f);

  recorder.BeginPlayback();  // nothing recorded: a replay of nothing, at once finished
  EXPECT_TRUE(recorder.isReplaying());
  EXPECT_TRUE(recorder.playbackFinished());
  world.Step(1.0 / 60);

  GameObject& bullet = Marked(world, "Bullet");
  bullet.AddComponent<Mover>().realVelocity = {1, 0, 0};
  recorder.BeginRecording();  // stops the replay
  EXPECT_FALSE(recorder.isReplaying());
  EXPECT_TRUE(recorder.isRecording());
  world.Step(1.0 / 60);
  recorder.StopRecording();
  EXPECT_FALSE(recorder.isRecording());
  world.Step(1.0 / 60);
  EXPECT_NEAR(recorder.duration(), 1.0f / 60, 1e-5f);  // nothing after the stop
  EXPECT_EQ(recorder.recordedObjectCount(), 1u);
}

TEST(ReplayRecorder, GameCodeReachesTheRecorderOfTheCurrentWorld) {
  World world;
  EXPECT_EQ(world.GetModule<ReplayRecorder>(), nullptr);
  ReplayRecorder& recorder = ReplayRecorder::Get();
  EXPECT_EQ(world.GetModule<ReplayRecorder>(), &recorder);
  EXPECT_EQ(&ReplayRecorder::For(world), &recorder);
  Marked(world, "Bullet");  // the marker joins the same recorder
  recorder.BeginRecording();
  EXPECT_EQ(recorder.recordedObjectCount(), 1u);
}

TEST(ReplayRecorder, TheMarkerIsAContentType) {
  RegisterReplayTypes();
  const TypeInfo* type = TypeRegistry::Get().Find("ReplayObject");
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->isComponent());
  EXPECT_NE(dynamic_cast<ReplayObject*>(type->CreateComponent().get()), nullptr);
}

}  // namespace
}  // namespace engine
