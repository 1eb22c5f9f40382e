// Which objects the replay moves: those that appear, vanish, hide or change parent during the shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/replay/replay_test_support.h"

namespace engine {
namespace {
using namespace replay_test;

constexpr double kFrame = 1.0 / 60;

class ReplayObjects : public ::testing::Test {
 protected:
  ReplayObjects() : recorder(ReplayRecorder::For(world)) {
    bullet.AddComponent<Mover>().realVelocity = {0, 0, 40};
  }
  World world;
  ReplayRecorder& recorder;
  GameObject& bullet = Marked(world, "Bullet");
};

TEST_F(ReplayObjects, ObjectsCreatedDuringTheShotAppearFromTheirCreation) {
  recorder.BeginRecording();
  for (int i = 0; i < 20; ++i) world.Step(kFrame);
  // An enemy shot fired after frame 20, and a crate placed hidden after frame 25 and shown after 30.
  GameObject& shot = Marked(world, "Shot", {5, 1, 0});
  shot.AddComponent<Mover>().realVelocity = {0, 0, -10};
  GameObject& crate = world.CreateObject("Crate");
  crate.SetActive(false);
  std::vector<Snapshot> shotTruth(41), crateTruth(41);
  for (int i = 21; i <= 40; ++i) {
    if (i == 26) crate.AddComponent<ReplayObject>();
    if (i == 31) {
      EXPECT_EQ(recorder.recordedObjectCount(), 2u);  // the hidden crate's marker has not woken yet
      crate.SetActive(true);
    }
    world.Step(kFrame);
    shotTruth[i] = Take(shot);
    crateTruth[i] = Take(crate);
  }
  EXPECT_EQ(recorder.recordedObjectCount(), 3u);

  StopMovers(world);
  recorder.BeginPlayback();
  for (int i = 0; i <= 40; ++i) {
    if (i > 0) world.Step(kFrame);
    const std::string where = "frame " + std::to_string(i);
    if (i < 21) {
      EXPECT_FALSE(shot.activeSelf()) << where;
    } else {
      ExpectPose(shot, shotTruth[i], where);
    }
    if (i < 31) {
      EXPECT_FALSE(crate.activeSelf()) << where;
    } else {
      ExpectPose(crate, crateTruth[i], where);
    }
  }
}

TEST_F(ReplayObjects, ObjectsTakenDownBeforeTheShotAreNotRecordedAndANewOneInTheirPlaceIs) {
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 12; ++i) crowd.push_back(&Marked(world, "Crowd" + std::to_string(i)));
  // Taken down one at a time, more than half of them: their places in the recorder's list close up.
  for (int i = 0; i < 12; ++i) {
    if (i % 4 != 0) world.DestroyImmediate(*crowd[i]);
  }
  GameObject& late = Marked(world, "Late");  // may sit where a removed one sat
  world.Step(kFrame);
  recorder.BeginRecording();
  EXPECT_EQ(recorder.recordedObjectCount(), 5u);  // the bullet, three of the crowd and the late one
  // The marker removed and given back during the shot: the object keeps its one track.
  world.Destroy(*crowd[4]->GetComponent<ReplayObject>());
  world.Step(kFrame);
  crowd[4]->AddComponent<ReplayObject>();
  world.Step(kFrame);
  EXPECT_EQ(recorder.recordedObjectCount(), 5u);
  late.transform().SetPosition({0, 3, 0});
  world.Step(kFrame);
  StopMovers(world);
  recorder.BeginPlayback();
  EXPECT_EQ(late.transform().position(), (Vec3{0, 0, 0}));  // back where its recording began
}

TEST_F(ReplayObjects, RemovedObjectsAreSkipped) {
  GameObject& target = Marked(world, "Target", {0, 0, 8});
  GameObject& prop = Marked(world, "Prop", {3, 0, 0});
  auto& push = prop.AddComponent<Mover>();
  push.realVelocity = {1, 0, 0};
  recorder.BeginRecording();
  std::vector<Snapshot> bulletTruth{Take(bullet)}, propTruth{Take(prop)};
  for (int i = 1; i <= 40; ++i) {
    if (i == 10) world.Destroy(target);                              // hit and removed
    if (i == 10) world.Destroy(*prop.GetComponent<ReplayObject>());  // no longer recorded
    if (i == 25) prop.AddComponent<ReplayObject>();                  // recorded again
    world.Step(kFrame);
    bulletTruth.push_back(Take(bullet));
    propTruth.push_back(Take(prop));
  }
  ASSERT_EQ(world.FindObject("Target"), nullptr);
  StopMovers(world);

  recorder.BeginPlayback();
  for (int i = 0; i <= 40; ++i) {
    if (i > 0) {
      prop.transform().SetPosition({-7, -7, -7});  // what the game does with it while it is not recorded
      world.Step(kFrame);
    }
    const std::string where = "frame " + std::to_string(i);
    ExpectPose(bullet, bulletTruth[i], where);
    // Its last sample is the frame in which the marker went; from the next one it is left alone until
    // the frame it got a marker again.
    if (i <= 10 || i >= 25) {
      ExpectPose(prop, propTruth[i], where);
    } else {
      EXPECT_EQ(prop.transform().position(), (Vec3{-7, -7, -7})) << where;
    }
  }
}

TEST_F(ReplayObjects, AnObjectRemovedBeforeThePlaybackIsLeftOut) {
  GameObject& enemy = Marked(world, "Enemy", {0, 0, 8});
  recorder.BeginRecording();
  for (int i = 0; i < 20; ++i) world.Step(kFrame);
  const Snapshot end = Take(bullet);
  recorder.StopRecording();
  world.Destroy(enemy);
  world.Step(kFrame);

  StopMovers(world);
  recorder.BeginPlayback();
  for (int i = 0; i < 25; ++i) world.Step(kFrame);
  ExpectPose(bullet, end, "end");
}

TEST_F(ReplayObjects, ActiveStatesFollowTheSampleAtOrBefore) {
  recorder.BeginRecording();
  std::vector<bool> shown{bullet.activeSelf()};
  for (int i = 1; i <= 30; ++i) {
    if (i == 10) bullet.SetActive(false);
    if (i == 20) bullet.SetActive(true);
    world.Step(kFrame);
    shown.push_back(bullet.activeSelf());
  }
  // Played at a third of the frame rate with a half-frame offset: each frame shows the state of the
  // last sample before it.
  recorder.BeginPlayback();
  world.Step(kFrame * 0.5);
  for (int j = 0; j < 10; ++j) {
    world.Step(kFrame * 3);
    const int sampleBefore = 3 * j + 3;  // elapsed 3j + 3.5 frames
    EXPECT_EQ(bullet.activeSelf(), shown[sampleBefore]) << "playback frame " << j;
  }
}

// A board that drops off its rider during the shot, put back under the rider before the replay (as the
// kill-cam's hand-over does): world poses keep both on their paths. The board's marker woke before the
// rider's, so the replay must set the rider first.
TEST_F(ReplayObjects, ObjectsThatChangeParentStayOnTheirPaths) {
  GameObject& board = Marked(world, "Board");
  GameObject& rider = Marked(world, "Rider", {0, 0, 10});
  auto& ride = rider.AddComponent<Mover>();
  ride.realVelocity = {2, 0, 1};
  ride.spin = 60;
  board.SetParent(&rider, false);
  board.transform().SetLocalPosition({0, -0.5f, 0});
  auto& fall = board.AddComponent<Mover>();

  recorder.BeginRecording();
  std::vector<Snapshot> boardTruth{Take(board)}, riderTruth{Take(rider)};
  for (int i = 1; i <= 40; ++i) {
    if (i == 15) {
      board.SetParent(nullptr);
      fall.realVelocity = {0, -3, 0};
      fall.spin = -200;
    }
    world.Step(kFrame);
    boardTruth.push_back(Take(board));
    riderTruth.push_back(Take(rider));
  }
  StopMovers(world);
  board.SetParent(&rider, false);

  recorder.BeginPlayback();
  for (int i = 0; i <= 40; ++i) {
    if (i > 0) world.Step(kFrame);
    ExpectPose(rider, riderTruth[i], "frame " + std::to_string(i));
    ExpectPose(board, boardTruth[i], "frame " + std::to_string(i));
  }
}

// Characters whose limbs got their markers before the characters did, one character after the
// other (as a horde's templates are copied): every limb still follows its turning, walking
// character through the replay, which sets a parent's pose before its children's.
TEST_F(ReplayObjects, LimbsMarkedBeforeTheirCharactersFollowThem) {
  struct Family {
    GameObject* root;
    GameObject* arm;
    GameObject* hand;
  };
  std::vector<Family> families;
  for (int f = 0; f < 3; ++f) {
    const float x = 4.0f * static_cast<float>(f);
    GameObject& root = world.CreateObject("Character" + std::to_string(f));
    root.transform().SetLocalPosition({x, 0, 10});
    GameObject& arm = world.CreateObject("Arm", &root);
    arm.transform().SetLocalPosition({0.5f, 1.4f, 0});
    GameObject& hand = world.CreateObject("Hand", &arm);
    hand.transform().SetLocalPosition({0, -0.6f, 0.1f});
    hand.AddComponent<ReplayObject>();
    arm.AddComponent<ReplayObject>();
    root.AddComponent<ReplayObject>();
    auto& walk = root.AddComponent<Mover>();
    walk.realVelocity = {0.5f, 0, -1.0f - static_cast<float>(f)};
    walk.spin = 40.0f * static_cast<float>(f + 1);
    auto& swing = arm.AddComponent<Mover>();
    swing.spinAxis = Vec3::Right();
    swing.spin = -90;
    families.push_back({&root, &arm, &hand});
  }
  world.Step(kFrame);
  recorder.BeginRecording();
  std::vector<std::vector<Snapshot>> truth(families.size() * 3);
  auto takeAll = [&] {
    for (std::size_t f = 0; f < families.size(); ++f) {
      truth[3 * f].push_back(Take(*families[f].root));
      truth[3 * f + 1].push_back(Take(*families[f].arm));
      truth[3 * f + 2].push_back(Take(*families[f].hand));
    }
  };
  takeAll();
  for (int i = 1; i <= 30; ++i) {
    world.Step(kFrame);
    takeAll();
  }
  StopMovers(world);

  recorder.BeginPlayback();
  for (int i = 0; i <= 30; ++i) {
    if (i > 0) world.Step(kFrame);
    for (std::size_t f = 0; f < families.size(); ++f) {
      const std::string where = "frame " + std::to_string(i);
      ExpectPose(*families[f].root, truth[3 * f][i], where);
      ExpectPose(*families[f].arm, truth[3 * f + 1][i], where);
      ExpectPose(*families[f].hand, truth[3 * f + 2][i], where);
    }
    if (HasFailure()) return;
  }
}

// A player retrying the kill-cam sees the very same first pose, to the bit, however far the replay
// had gone before.
TEST_F(ReplayObjects, AReplayBegunAgainStartsFromTheSameFirstPose) {
  GameObject& bullet = Marked(world, "Bullet", {0, 1, 0});
  auto& fly = bullet.AddComponent<Mover>();
  fly.realVelocity = {0, 0, 20};
  fly.spin = 300;
  GameObject& enemy = Marked(world, "Enemy", {1, 0, 12});
  GameObject& head = Marked(world, "Head", {0, 1.7f, 0}, &enemy);
  head.AddComponent<Mover>().scaledVelocity = {0, 0.5f, 0};
  enemy.AddComponent<Mover>().scaledVelocity = {-1, 0, 0};
  recorder.BeginRecording();
  for (int i = 0; i < 20; ++i) world.Step(kFrame);
  GameObject& spark = Marked(world, "Spark", {1, 1.7f, 12});
  for (int i = 0; i < 20; ++i) world.Step(kFrame);
  StopMovers(world);

  struct Exact {
    Vec3 position;
    Vec3 localPosition;
    Quat rotation;
    bool active;
  };
  const std::vector<GameObject*> objects{&bullet, &enemy, &head, &spark};
  auto take = [&] {
    std::vector<Exact> poses;
    for (const GameObject* o : objects)
      poses.push_back({o->transform().position(), o->transform().localPosition(), o->transform().rotation(),
                       o->activeSelf()});
    return poses;
  };
  recorder.BeginPlayback();
  const std::vector<Exact> first = take();
  EXPECT_FALSE(spark.activeSelf());  // recorded from later on
  for (const int played : {10, 45}) {
    for (int i = 0; i < played; ++i) world.Step(kFrame);
    recorder.BeginPlayback();
    const std::vector<Exact> again = take();
    for (std::size_t k = 0; k < objects.size(); ++k) {
      const std::string where = objects[k]->name() + " after " + std::to_string(played) + " frames";
      EXPECT_EQ(again[k].active, first[k].active) << where;
      if (objects[k] == &spark) continue;  // hidden until its first sample: left where the replay had it
      EXPECT_EQ(again[k].position, first[k].position) << where;
      EXPECT_EQ(again[k].localPosition, first[k].localPosition) << where;
      EXPECT_EQ(again[k].rotation.x, first[k].rotation.x) << where;
      EXPECT_EQ(again[k].rotation.y, first[k].rotation.y) << where;
      EXPECT_EQ(again[k].rotation.z, first[k].rotation.z) << where;
      EXPECT_EQ(again[k].rotation.w, first[k].rotation.w) << where;
    }
  }
}

}  // namespace
}  // namespace engine
