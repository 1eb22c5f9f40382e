// The enemy shot: real-speed flight, hanging at the target, and what a contact does before and
// after the level is decided.
#include <cmath>

#include "engine/scene/instantiate.h"
#include "tests/game/world/enemy_test_support.h"

namespace {

using Torvex::EnemyBulletController;

// Single shots are flown without a shooter: Fire places one, gives it a target and a speed, counts
// it in the level and runs the frame in which it starts. The tests then step frames to follow its
// flight, or sweep the bullet probe through it with SweepBullet. The member target keeps the
// latest marker, so a test can measure how far the shot still is from it.
class EnemyShotTest : public world_test::EnemyTest {
 protected:
  // A shot fired as an enemy fires it, counted as one enemy of the level.
  EnemyBulletController& Fire(engine::Vec3 from, engine::Vec3 at, float speed) {
    target = &Marker("Target", at);
    engine::GameObject& object = engine::Instantiate(*world, *shot, from, engine::Quat::Identity());
    auto& controller = *object.GetComponent<EnemyBulletController>();
    // Target and speed are set before the first frame, because the shot starts in that frame.
    controller.target = target;
    controller.speed = speed;
    // A shot is counted as an enemy but has no body point to list, hence the null.
    lm->AddEnemy(nullptr);
    Frames(1);  // the shot starts
    return controller;
  }

  engine::GameObject* target = nullptr;
};

TEST_F(EnemyShotTest, TheShotCoversItsSpeedPerRealSecondAtAnyTimeScale) {
  for (const float scale : {0.12f, 1.0f}) {
    world->SetTimeScale(scale);
    EnemyBulletController& s = Fire({0, 1, 0}, {0, 1, 100}, 5);
    const engine::Vec3 start = s.transform().position();
    // Sixty frames are one real second, so the shot covers 5 units at both scales. Moved by scaled
    // time it would cover only 0.6 at a scale of 0.12.
    Frames(60);
    EXPECT_NEAR(engine::Distance(s.transform().position(), start), 5, 0.01f) << scale;
    EXPECT_NEAR(s.transform().forward().z, 1, 1e-4f);  // turned to look at its target
    // The destination keeps about one second of flight ahead of the shot; the tolerance leaves
    // room for one frame's step of 0.083.
    EXPECT_NEAR(s.destination().z, s.transform().position().z + 5, 0.1f);
    world->Destroy(s.gameObject());
    Frames(1);
  }
}

TEST_F(EnemyShotTest, AShotThatReachesItsTargetHangsThereAndTheLevelGoesOn) {
  EnemyBulletController& s = Fire({0, 1, 0}, {0, 1, 1}, 5);
  // One step is 5 / 60, about 0.083 units, so the shot counts as arrived once it is within a
  // single step of its target.
  ASSERT_TRUE(StepUntil(
      [&] { return engine::Distance(s.transform().position(), target->transform().position()) < 5.0f / 60; },
      1));
  // Five real seconds, in which a shot that did not stop would fly 25 units past its target.
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    ASSERT_LE(engine::Distance(s.transform().position(), target->transform().position()), 5.0f / 60 + 1e-4f)
        << i;
  }
  EXPECT_EQ(lm->currentEnemies, 1);
  EXPECT_FALSE(lm->won);
  EXPECT_FALSE(lm->lost);
}

TEST_F(EnemyShotTest, TheBulletDestroysTheShotForTheCoinsOfABodyKill) {
  // Slow and with a distant target, so the shot barely moves while the probe is swept through it.
  EnemyBulletController& s = Fire({0, 1, 0}, {0, 1, -50}, 1);
  s.explosionFX = level_test::MakeTemplate("effects/ShotExplosion", {{"name", "ShotExplosion"}});
  const std::size_t haptics = trace.Of("haptic").size();
  // The reference tells a hidden object from a destroyed one after the hit.
  engine::Ref<engine::GameObject> shotObject(s.gameObject());
  const engine::Vec3 at = shotObject->transform().position();
  SweepBullet(at + engine::Vec3{-3, 0, 0}, at + engine::Vec3{3, 0, 0});
  // Hidden, and kept for the kill-cam.
  ASSERT_TRUE(shotObject);
  EXPECT_FALSE(shotObject->activeSelf());
  EXPECT_EQ(lm->currentEnemies, 0);
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 10);
  EXPECT_EQ(trace.Of("haptic").size(), haptics + 1);
  EXPECT_EQ(trace.Count("spawn", "effects/ShotExplosion"), 1);
  Frames(1);
  // The object still exists but is switched off, and Find passes over it.
  EXPECT_EQ(world->Find<EnemyBulletController>(), nullptr);
  EXPECT_TRUE(lm->won);  // the last enemy of the level
}

TEST_F(EnemyShotTest, TheMuzzleEffectStartsAtTheShotLookingAtTheTarget) {
  world->SetTimeScale(1);
  target = &Marker("Target", {10, 1, 0});
  // Built by hand and not through Fire, since the muzzle effect must be set before the shot's
  // first frame.
  engine::GameObject& object = engine::Instantiate(*world, *shot, {0, 1, 0}, engine::Quat::Identity());
  auto& s = *object.GetComponent<EnemyBulletController>();
  s.target = target;
  s.muzzleFx = level_test::MakeTemplate("effects/ShotFlash", {{"name", "ShotFlash"}});
  Frames(1);
  const auto flashes = RootsNamed("ShotFlash");
  ASSERT_EQ(flashes.size(), 1u);
  EXPECT_EQ(flashes[0]->transform().position(), engine::Vec3(0, 1, 0));
  // The shot is created facing along z and its target lies along x at the same height, so a
  // forward x of 1 shows that the flash was turned towards the target.
  EXPECT_NEAR(flashes[0]->transform().forward().x, 1, 1e-4f);
}

TEST_F(EnemyShotTest, ContactsAfterTheLevelIsDecidedOrWithOtherThingsDoNothing) {
  struct Case {
    const char* name;
    const char* tag;
    bool lose, win;
  };
  for (const Case c : {Case{"untagged", "Untagged", false, false}, Case{"player", "Player", false, false},
                       Case{"lost", "Bullet", true, false}, Case{"won", "Bullet", false, true}}) {
    EnemyBulletController& s = Fire({0, 1, 0}, {0, 1, -50}, 1);
    // The flags are set directly, so no win or loss event runs and only the shot's own check of
    // the flags is tested.
    if (c.lose) lm->lost = true;
    if (c.win) lm->won = true;
    // The probe exists only after a first sweep, and its tag must be set before the sweep that
    // counts. This one runs 500 units up, clear of the shot.
    if (probe == nullptr) SweepBullet({0, 500, 0}, {0, 501, 0});  // builds the probe
    probe->SetTag(c.tag);
    const int before = lm->currentEnemies;
    const engine::Vec3 at = s.transform().position();
    SweepBullet(at + engine::Vec3{-3, 0, 0}, at + engine::Vec3{3, 0, 0});
    EXPECT_FALSE(s.gameObject().destroyPending()) << c.name;
    EXPECT_EQ(lm->currentEnemies, before) << c.name;
    EXPECT_FLOAT_EQ(currency->coinsToAdd, 0) << c.name;
    // The cases share one level, so the flags are cleared before the next one.
    lm->lost = false;
    lm->won = false;
    world->Destroy(s.gameObject());
    Frames(1);
  }
}

}  // namespace
