// The replay and the physics layer: replayed bodies follow the recording, and the replayed bullet
// touches the same triggers at the same moments as in the shot.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/replay/replay_test_support.h"

namespace engine {
namespace {
using namespace replay_test;

// Counts trigger contacts by the frame of the shot (or of the replay) they arrive in.
class ContactLog : public Component {
 public:
  std::int64_t firstFrame = 0;
  std::vector<std::int64_t> frames;

 protected:
  void OnTriggerEnter(Collider&) override { frames.push_back(time().frameCount - firstFrame); }
};

// A recorded trigger box of `size` at `at`, logging the contacts it meets.
ContactLog& RecordedZone(World& world, const char* name, Vec3 at, Vec3 size) {
  GameObject& zone = Marked(world, name, at);
  auto& box = zone.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetTrigger(true);
  return zone.AddComponent<ContactLog>();
}

class ReplayPhysics : public ::testing::TestWithParam<bool> {};

// A crate falling under gravity during the shot (a limb of a ragdoll, say): during the replay it
// follows its recorded fall instead of falling on from where it lies, and is given back afterwards.
TEST_P(ReplayPhysics, DynamicBodiesFollowTheRecordingWhileReplayed) {
  World world;
  PhysicsWorld::Of(world);
  GameObject& crate = Marked(world, "Crate", {0, 20, 0});
  auto& body = crate.AddComponent<Rigidbody>();
  body.SetInterpolate(GetParam());
  crate.AddComponent<BoxCollider>();
  world.SetTimeScale(0.25f);

  ReplayRecorder& recorder = ReplayRecorder::For(world);
  recorder.BeginRecording();
  std::vector<Snapshot> truth{Take(crate)};
  for (int i = 0; i < 240; ++i) {
    world.Step(1.0 / 60);
    truth.push_back(Take(crate));
  }
  ASSERT_LT(truth.back().position.y, 16.0f);  // it did fall

  world.SetTimeScale(1);
  recorder.BeginPlayback();
  EXPECT_TRUE(body.drivenByTransform());
  for (std::size_t i = 0; i < truth.size(); ++i) {
    if (i > 0) world.Step(1.0 / 60);
    ExpectPose(crate, truth[i], "frame " + std::to_string(i));
    if (HasFailure()) return;
  }
  recorder.StopPlayback();
  EXPECT_FALSE(body.drivenByTransform());
  for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);
  EXPECT_LT(crate.transform().position().y, truth.back().position.y - 0.1f);  // falls on by itself
}

INSTANTIATE_TEST_SUITE_P(Interpolation, ReplayPhysics, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Interpolated" : "Stepped";
                         });

// The replay finds a recorded object's bodies when the object gets its marker; bodies that come or
// go later, before or during the shot, are driven all the same.
TEST(ReplayPhysics, BodiesAddedOrReplacedAfterTheMarkerAreDriven) {
  enum class Change { AddedBeforeTheShot, AddedDuringTheShot, ReplacedAfterAReplay, SecondBody };
  for (const Change change : {Change::AddedBeforeTheShot, Change::AddedDuringTheShot,
                              Change::ReplacedAfterAReplay, Change::SecondBody}) {
    SCOPED_TRACE(static_cast<int>(change));
    World world;
    PhysicsWorld::Of(world);
    GameObject& crate = Marked(world, "Crate", {0, 20, 0});
    crate.AddComponent<BoxCollider>();
    world.Step(1.0 / 60);  // the marker has woken and its object's bodies were looked up: none
    ReplayRecorder& recorder = ReplayRecorder::For(world);
    std::vector<Rigidbody*> bodies;
    if (change != Change::AddedDuringTheShot) bodies.push_back(&crate.AddComponent<Rigidbody>());
    if (change == Change::ReplacedAfterAReplay) {
      recorder.BeginRecording();
      world.Step(1.0 / 60);
      recorder.BeginPlayback();
      world.Step(1.0 / 60);
      recorder.StopPlayback();
      world.Destroy(*bodies[0]);
      world.Step(1.0 / 60);  // gone at the end of the frame
      bodies = {&crate.AddComponent<Rigidbody>()};
    }
    if (change == Change::SecondBody) bodies.push_back(&crate.AddComponent<Rigidbody>());

    recorder.BeginRecording();
    std::vector<Snapshot> truth{Take(crate)};
    for (int i = 0; i < 60; ++i) {
      if (change == Change::AddedDuringTheShot && i == 10) bodies.push_back(&crate.AddComponent<Rigidbody>());
      world.Step(1.0 / 60);
      truth.push_back(Take(crate));
    }
    ASSERT_LT(truth.back().position.y, 19.5f);  // it did fall

    recorder.BeginPlayback();
    for (Rigidbody* body : bodies) EXPECT_TRUE(body->drivenByTransform());
    for (std::size_t i = 0; i < truth.size(); ++i) {
      if (i > 0) world.Step(1.0 / 60);
      ExpectPose(crate, truth[i], "frame " + std::to_string(i));
      if (HasFailure()) return;
    }
    recorder.StopPlayback();
    for (Rigidbody* body : bodies) EXPECT_FALSE(body->drivenByTransform());
  }
}

// At the replay's start every replayed overlap begins again where the replay puts its objects: a
// guard who stood in a replayed zone all through the shot (its replayed pose differs from where it
// stands by a hair), a walker who left it (it jumps back in), and none for one that jumps out of it.
TEST(ReplayPhysics, OverlapsBeginAgainAtTheFirstPose) {
  World world;
  PhysicsWorld::Of(world).SetGravity({});
  auto& log = RecordedZone(world, "Zone", {0.01f, 0, 0}, {4, 4, 4});
  auto standing = [&](const char* name, Vec3 at) -> GameObject& {
    GameObject& object = Marked(world, name, at);
    object.AddComponent<Rigidbody>().SetKinematic(true);
    object.AddComponent<SphereCollider>().SetRadius(0.3f);
    return object;
  };
  standing("Guard", {0.3f, 0.2f, -0.1f}).transform().SetRotation(Quat::AngleAxis(33, Vec3::Up()));
  GameObject& walker = standing("Walker", {1, 0, 0});
  GameObject& visitor = standing("Visitor", {9, 0, 0});
  world.Step(1.0 / 60);
  ASSERT_EQ(log.frames.size(), 2u);  // guard and walker

  ReplayRecorder& recorder = ReplayRecorder::For(world);
  recorder.BeginRecording();
  for (int i = 1; i <= 30; ++i) {
    // The walker sets off after a while, so the first frames of the replay leave it standing too.
    if (i > 5) walker.transform().SetPosition({1 + 0.5f * float(i - 5), 0, 0});
    visitor.transform().SetPosition({9 - 0.25f * float(i), 0, 0});
    world.Step(1.0 / 60);
  }
  ASSERT_EQ(log.frames.size(), 3u);  // the visitor came in

  // Begun in the frame, as the level flow does: the frame's contact test follows the jump.
  log.frames.clear();
  log.firstFrame = world.time().frameCount;
  world.CreateObject("Hook").AddComponent<Hook>().action = [&] { recorder.BeginPlayback(); };
  world.Step(1.0 / 60);
  ASSERT_EQ(log.frames.size(), 2u);  // guard and walker again, not the visitor (out at the start)
  EXPECT_EQ(log.frames[0], 0);
  EXPECT_EQ(log.frames[1], 0);
}

// Runs `action` once in the Update of the first frame whose scaled time reaches `at`: where the
// level flow's wait before the replay ends.
class TimedHook : public Component {
 public:
  double at = 0;
  std::function<void()> action;

 protected:
  void Update() override {
    if (!action || time().time < at) return;
    auto run = std::move(action);
    action = nullptr;
    run();
  }
};

// The recorder told when the replay will begin drives the replayed bodies from the start of that
// frame: its fixed step leaves a falling crate where the last frame left it, and the replay shows
// the same poses as one begun without notice. When the replay does not come in that frame after all,
// the crate is given back to the simulation at the frame's end and falls on.
TEST(ReplayPhysics, BodiesAreDrivenFromTheBeginningOfTheFrameThePlaybackIsExpectedIn) {
  for (const bool begins : {true, false}) {
    SCOPED_TRACE(begins ? "the replay begins" : "the replay does not come");
    World world;
    PhysicsWorld::Of(world);
    GameObject& crate = Marked(world, "Crate", {0, 20, 0});
    auto& body = crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
    ReplayRecorder& recorder = ReplayRecorder::For(world);
    recorder.BeginRecording();
    std::vector<Snapshot> truth{Take(crate)};
    for (int i = 0; i < 60; ++i) {
      world.Step(1.0 / 60);
      truth.push_back(Take(crate));
    }

    const double at = world.time().time + 0.05;
    recorder.ExpectPlaybackAt(at);
    Vec3 seenInTheFrame;
    bool drivenInTheFrame = false;
    auto& hook = world.CreateObject("Flow").AddComponent<TimedHook>();
    hook.at = at;
    hook.action = [&] {
      seenInTheFrame = crate.transform().position();
      drivenInTheFrame = body.drivenByTransform();
      if (begins) recorder.BeginPlayback();
    };
    Vec3 before = crate.transform().position();
    while (hook.action) {
      before = crate.transform().position();
      world.Step(1.0 / 60);
    }
    EXPECT_TRUE(drivenInTheFrame);
    EXPECT_EQ(seenInTheFrame, before);  // not stepped in the frame
    if (!begins) {
      EXPECT_FALSE(body.drivenByTransform());
      const float y = crate.transform().position().y;
      for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);
      EXPECT_LT(crate.transform().position().y, y - 0.1f);
      continue;
    }
    EXPECT_TRUE(body.drivenByTransform());
    ExpectPose(crate, truth[0], "the first pose");
    for (std::size_t i = 1; i < truth.size(); ++i) {
      world.Step(1.0 / 60);
      ExpectPose(crate, truth[i], "frame " + std::to_string(i));
      if (HasFailure()) return;
    }
    recorder.StopPlayback();
    EXPECT_FALSE(body.drivenByTransform());
  }
}

// Bodies the replay drives take no part in Bullet's pairs, but the replay's contacts find them: a
// crate resting still inside a zone begins its overlap again at the replay's start, and the replayed
// bullet meets a drifting crate in the same frame as in the shot.
TEST(ReplayPhysics, DrivenBodiesStillMeetTheReplayedTriggers) {
  World world;
  PhysicsWorld::Of(world).SetGravity({});
  auto& zoneLog = RecordedZone(world, "Zone", {0, 0, 0}, {4, 4, 4});
  GameObject& resting = Marked(world, "Resting", {0.5f, 0, 0});
  resting.AddComponent<Rigidbody>();
  resting.AddComponent<BoxCollider>();
  GameObject& bullet = Marked(world, "Bullet", {10, 1, 0});
  bullet.AddComponent<Rigidbody>().SetKinematic(true);
  auto& tip = bullet.AddComponent<SphereCollider>();
  tip.SetRadius(0.1f);
  tip.SetTrigger(true);
  auto& bulletLog = bullet.AddComponent<ContactLog>();
  bullet.AddComponent<Mover>().realVelocity = {0, 0, 20};
  // It crosses the bullet's way a quarter of the shot in, and is two units further at its end.
  GameObject& drifting = Marked(world, "Drifting", {9.5f, 1, 5});
  drifting.AddComponent<Rigidbody>().SetVelocity({8, 0, 0});
  drifting.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.3f});
  world.SetTimeScale(0.25f);
  world.Step(1.0 / 60);
  ASSERT_EQ(zoneLog.frames.size(), 1u);

  ReplayRecorder& recorder = ReplayRecorder::For(world);
  bulletLog.firstFrame = world.time().frameCount;
  recorder.BeginRecording();
  for (int i = 0; i < 60; ++i) world.Step(1.0 / 60);
  ASSERT_EQ(bulletLog.frames.size(), 1u);
  const std::int64_t liveFrame = bulletLog.frames[0];
  ASSERT_GT(drifting.transform().position().x, 11.0f);

  StopMovers(world);
  world.SetTimeScale(1);
  zoneLog.frames.clear();
  // Begun in the Update of the next frame, whose pose is the first sample's: the shot's first frame
  // comes one frame later.
  zoneLog.firstFrame = world.time().frameCount;
  bulletLog.firstFrame = world.time().frameCount + 1;
  bulletLog.frames.clear();
  recorder.ExpectPlaybackAt(world.time().time);
  world.CreateObject("Hook").AddComponent<Hook>().action = [&] { recorder.BeginPlayback(); };
  for (int i = 0; i < 70; ++i) world.Step(1.0 / 60);
  ASSERT_EQ(zoneLog.frames.size(), 1u);
  EXPECT_EQ(zoneLog.frames[0], 0);
  ASSERT_EQ(bulletLog.frames.size(), 1u);
  EXPECT_EQ(bulletLog.frames[0], liveFrame);
}

// A body parked while the replay drove it meets the simulation again once given back: a ball dropped
// on it rests on it, whether it was a dynamic body or a kinematic one whose collider was switched off
// and on during the replay.
TEST(ReplayPhysics, BodiesGivenBackAfterThePlaybackMeetOthersAgain) {
  for (const bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    World world;
    PhysicsWorld::Of(world);
    GameObject& platform = Marked(world, "Platform", {0, 0, 0});
    auto& body = platform.AddComponent<Rigidbody>();
    body.SetKinematic(kinematic);
    body.SetUseGravity(false);
    body.SetMass(1000);
    auto& solid = platform.AddComponent<BoxCollider>();
    solid.SetSize({4, 1, 4});
    ReplayRecorder& recorder = ReplayRecorder::For(world);
    recorder.BeginRecording();
    for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);
    recorder.BeginPlayback();
    world.Step(1.0 / 60);
    solid.SetEnabled(false);
    world.Step(1.0 / 60);
    solid.SetEnabled(true);
    world.Step(1.0 / 60);
    recorder.StopPlayback();

    GameObject& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({0, 3, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    for (int i = 0; i < 120; ++i) world.Step(1.0 / 60);
    EXPECT_GT(ball.transform().position().y, 0.5f);
    EXPECT_NEAR(platform.transform().position().y, 0, 0.05f);
  }
}

// A body the replay drives pushes what is simulated as a kinematic body does, also when nothing was
// simulated as the replay began: a ball dropped in the way of a replayed sliding crate is pushed.
TEST(ReplayPhysics, ADrivenBodyPushesABodySimulatedAfterThePlaybackBegan) {
  World world;
  PhysicsWorld::Of(world).SetGravity({});
  GameObject& crate = Marked(world, "Crate", {0, 0, 0});
  crate.AddComponent<Rigidbody>().SetVelocity({3, 0, 0});
  crate.AddComponent<BoxCollider>();
  ReplayRecorder& recorder = ReplayRecorder::For(world);
  recorder.BeginRecording();
  for (int i = 0; i < 60; ++i) world.Step(1.0 / 60);
  ASSERT_GT(crate.transform().position().x, 2.9f);

  recorder.BeginPlayback();
  for (int i = 0; i < 5; ++i) world.Step(1.0 / 60);
  GameObject& ball = world.CreateObject("Ball");
  ball.transform().SetPosition({2, 0, 0});
  ball.AddComponent<Rigidbody>();
  ball.AddComponent<SphereCollider>().SetRadius(0.25f);
  for (int i = 0; i < 60; ++i) world.Step(1.0 / 60);
  EXPECT_GT(ball.transform().position().x, 2.5f);
}

struct ContactCase {
  float shotTimeScale;
  double frameTime;
};

class ReplayContacts : public ::testing::TestWithParam<ContactCase> {};

// The bullet flies at real speed through an enemy's trigger in slow motion; the replay, at normal time
// scale, reports the contact again in the same frame of the replay as in the shot, once, and the jump
// back to the start of the shot is not a contact.
TEST_P(ReplayContacts, HappenAgainAtTheSameMoment) {
  const ContactCase shot = GetParam();
  World world;
  PhysicsWorld::Of(world).SetGravity({});
  GameObject& bullet = Marked(world, "Bullet", {0, 1, 0});
  bullet.AddComponent<Rigidbody>().SetKinematic(true);
  bullet.AddComponent<SphereCollider>().SetRadius(0.1f);
  bullet.AddComponent<Mover>().realVelocity = {0, 0, 60};
  auto& log = RecordedZone(world, "Enemy", {0, 1, 10.5f}, {1, 2, 0.3f});
  world.SetTimeScale(shot.shotTimeScale);
  world.Step(shot.frameTime);  // everything starts

  ReplayRecorder& recorder = ReplayRecorder::For(world);
  log.firstFrame = world.time().frameCount;
  recorder.BeginRecording();
  const int frames = static_cast<int>(0.4 / shot.frameTime);  // 24 units of flight
  for (int i = 0; i < frames; ++i) world.Step(shot.frameTime);
  ASSERT_EQ(log.frames.size(), 1u);
  const std::int64_t liveFrame = log.frames[0];

  StopMovers(world);
  world.SetTimeScale(1);
  log.frames.clear();
  log.firstFrame = world.time().frameCount;
  recorder.BeginPlayback();
  for (int i = 0; i < frames + 10; ++i) world.Step(shot.frameTime);
  ASSERT_EQ(log.frames.size(), 1u) << "first at " << log.frames[0] << ", live at " << liveFrame;
  EXPECT_EQ(log.frames[0], liveFrame);
}

INSTANTIATE_TEST_SUITE_P(FrameRatesAndTimeScales, ReplayContacts,
                         ::testing::Values(ContactCase{0.12f, 1.0 / 30}, ContactCase{0.12f, 1.0 / 300},
                                           ContactCase{1.0f, 1.0 / 60}),
                         [](const ::testing::TestParamInfo<ContactCase>& info) {
                           return "TimeScale" +
                                  std::to_string(static_cast<int>(info.param.shotTimeScale * 100)) + "At" +
                                  std::to_string(static_cast<int>(1 / info.param.frameTime + 0.5)) + "fps";
                         });

}  // namespace
}  // namespace engine
