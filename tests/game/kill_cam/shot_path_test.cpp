// The kill-cam tells the truth about the shot: a bullet that reaches a head before the body counts a
// head shot, live and in the replay, and one that reaches the body first shows no head-shot popup in
// either; the replayed bullet is drawn where it flew, frame by frame, although its live controller
// still runs.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/replay/replay_recorder.h"
#include "tests/game/kill_cam/kill_cam_test_support.h"

namespace {

using Torvex::EnemyController;

// The test character (world_test::BuildCharacter): a body capsule whose core runs from 0.3 to 1.1
// (radius 0.3) and a head sphere at 1.6 (radius 0.15); the bullet a sphere of 0.15 flying along z
// at the gun's height, 1.6.
constexpr float kGunHeight = 1.6f;
constexpr float kBulletRadius = 0.15f;

// How far before the enemy's middle the bullet first touches a solid whose core spans
// [low, high] at the height of the bullet relative to the enemy; nothing when it passes over or under.
std::optional<float> ReachedAt(float height, float low, float high, float radius) {
  const float dy = height - std::clamp(height, low, high);
  const float reach = radius + kBulletRadius;
  if (std::abs(dy) >= reach) return std::nullopt;
  return std::sqrt(reach * reach - dy * dy);
}

bool HeadFirst(float enemyY) {
  const float height = kGunHeight - enemyY;
  const auto body = ReachedAt(height, 0.3f, 1.1f, 0.3f);
  const auto head = ReachedAt(height, 1.6f, 1.6f, 0.15f);
  return head && (!body || *head > *body);
}

struct ShotCase {
  float enemyY;  // how high the enemy stands: the bullet meets it that much lower
  float enemyZ;  // how far: the frame in which the bullet reaches it
};

class ShotPathTest : public kill_cam_test::KillCamTest, public ::testing::WithParamInterface<ShotCase> {
 protected:
  void SetUp() override {
    KillCamTest::SetUp();
    shooter = AddPlayerWithBullet();
    enemy = &AddEnemy("Enemy", {0, GetParam().enemyY, GetParam().enemyZ},
                      [&](EnemyController&, world_test::Character& parts) {
                        parts.root->AddComponent<engine::ReplayObject>();
                      });
  }

  int HeadShotPopups() const {
    int n = 0;
    for (engine::GameObject* popupObject : RootsNamed("KillPopup"))
      n += TextOf(*popupObject, 0) == "HEADSHOT!";
    return n;
  }

  Shooter shooter;
  EnemyController* enemy = nullptr;
};

TEST_P(ShotPathTest, TheShotCountsAHeadShotOnlyWhenItReachesTheHeadFirstLiveAndInTheKillCam) {
  const bool headFirst = HeadFirst(GetParam().enemyY);
  Frames(1);
  shooter.player->StartGameShootBullet();
  ASSERT_TRUE(StepUntil([&] { return trace.Count("event", "onPlayBack") == 1; }));
  ASSERT_TRUE(enemy->IsDead());
  EXPECT_EQ(lm->headShots, headFirst ? 1 : 0);
  EXPECT_EQ(HeadShotPopups(), headFirst ? 1 : 0) << "live";
  const int livePopups = trace.Count("spawn", "effects/KillPopup");

  RealSeconds(engine::ReplayRecorder::For(*world).duration() + 0.5);
  EXPECT_EQ(trace.Count("spawn", "effects/KillPopup") - livePopups, headFirst ? 1 : 0) << "kill-cam";
  EXPECT_EQ(HeadShotPopups(), headFirst ? 2 : 0);
  EXPECT_EQ(lm->headShots, headFirst ? 1 : 0) << "the replay counts nothing";
}

// Heads, necks where both are in reach, chests; three distances put the contacts in different frames
// and at different points of a frame's move.
std::vector<ShotCase> Cases() {
  std::vector<ShotCase> out;
  for (float y : {0.0f, 0.1f, 0.13f, 0.2f, 0.3f, 0.5f}) {
    for (float z : {4.0f, 4.13f, 4.27f}) out.push_back({y, z});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(HeightsAndDistances, ShotPathTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                           return "Low" + std::to_string(int(info.param.enemyY * 100 + 0.5f)) + "cmAt" +
                                  std::to_string(int(info.param.enemyZ * 100 + 0.5f)) + "cm" +
                                  (HeadFirst(info.param.enemyY) ? "Head" : "Body");
                         });

// The table holds both outcomes.
TEST(ShotPathCases, IncludeHeadFirstAndBodyFirstShots) {
  int heads = 0;
  for (const ShotCase& c : Cases()) heads += HeadFirst(c.enemyY);
  EXPECT_GE(heads, 6);
  EXPECT_LE(heads, static_cast<int>(Cases().size()) - 6);
}

class ReplayedPoseTest : public kill_cam_test::KillCamTest {};

// The bullet's live controller keeps running through the kill-cam and would fly it on; the replay
// draws it where it was at each moment of the shot, within 2 mm and a quarter of a degree.
TEST_F(ReplayedPoseTest, TheReplayedBulletIsDrawnWhereItFlewFrameByFrame) {
  const Shooter shot = AddPlayerWithBullet();
  AddEnemy("Enemy", {0, 0.3f, 6});
  Frames(1);
  engine::ReplayRecorder& recorder = engine::ReplayRecorder::For(*world);
  shot.player->StartGameShootBullet();
  struct Sample {
    double t;
    engine::Vec3 position;
    engine::Quat rotation;
  };
  std::vector<Sample> live;
  double start = -1;
  ASSERT_TRUE(StepUntil([&] {
    if (recorder.isReplaying()) return true;
    if (recorder.isRecording() && shot.bullet->activeSelf()) {
      if (start < 0) start = world->time().unscaledTime;
      live.push_back({world->time().unscaledTime - start, shot.bullet->transform().position(),
                      shot.bullet->transform().rotation()});
    }
    return false;
  }));
  ASSERT_GT(live.size(), 30u);
  // The bullet flew a straight line on; it was still flying when the kill-cam began.
  EXPECT_GT(live.back().position.z, 20);

  int compared = 0;
  for (int frame = 0; !recorder.playbackFinished(); ++frame) {
    ASSERT_LT(frame, 1200) << "the kill-cam ends";
    Frames(1);
    if (!shot.bullet->activeSelf()) continue;
    const double t = recorder.playbackTime();
    const auto near = std::min_element(live.begin(), live.end(), [&](const Sample& a, const Sample& b) {
      return std::abs(a.t - t) < std::abs(b.t - t);
    });
    if (std::abs(near->t - t) > 1e-4) continue;  // a moment before the bullet left the gun
    ASSERT_LE(engine::Distance(shot.bullet->transform().position(), near->position), 0.002f) << "at " << t;
    ASSERT_LE(engine::Angle(shot.bullet->transform().rotation(), near->rotation), 0.25f) << "at " << t;
    ++compared;
  }
  EXPECT_GT(compared, static_cast<int>(live.size()) * 9 / 10);
}

}  // namespace
