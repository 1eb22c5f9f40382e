// The steerable bullet: its start-up, flight at real speed, steering arithmetic, and what its
// contacts do to enemies, heads, the boss, obstacles and the level.
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/shooter/bullet_controller_playback.h"
#include "game/shops/perk_manager.h"
#include "game/world/boss_battle_manager.h"
#include "game/world/boss_hit_handler.h"
#include "game/world/destroy_bullet_tag.h"
#include "game/world/horde_mode_controller.h"
#include "tests/game/shooter/shooter_test_support.h"

namespace {

using shooter_test::ShooterTest;
using shooter_test::Target;
using Torvex::BulletController;
using Torvex::SaveManager;

// Fires the steerable bullet in a test level and checks its start-up, flight, steering and
// contacts. The flight and steering tests step frames and feed pointer input, then read the
// position and the accumulated look and tilt angles. The contact tests start with a bullet already
// fired and send it trigger events directly; results are read from the level manager, the event
// trace and doubles that record calls. Managers reached through a static `instance` are put in
// place by the test that needs them and cleared afterwards.
float Look(const BulletController& b) { return engine::InspectComponent(b, "lookAngle").get<float>(); }
float Tilt(const BulletController& b) { return engine::InspectComponent(b, "tiltAngle").get<float>(); }

TEST(SensitivityTest, RemoteTextParsesOrFallsBack) {
  // The whole text must be one finite number: blanks around it, a plus sign and an exponent are
  // accepted, but "0.03x" is rejected outright and not read as 0.03. Everything rejected gives
  // 0.015.
  const std::vector<std::pair<std::string, float>> cases = {
      {"0.03", 0.03f}, {" 0.02 ", 0.02f}, {"1e-2", 0.01f}, {"+0.5", 0.5f},  {"", 0.015f},
      {"abc", 0.015f}, {"0.03x", 0.015f}, {"nan", 0.015f}, {"inf", 0.015f}, {"-", 0.015f},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_FLOAT_EQ(Torvex::ParseSensitivity(text), expected) << text;
}

TEST_F(ShooterTest, StartUpSlowsTimeRaisesSlowMotionAndAppliesPerksOnce) {
  auto& perks = world->CreateObject("Perks").AddComponent<Torvex::PerkManager>();
  // Perk values are added fractions, not plain factors: speed 40 × (1 + 0.1) = 44 and boss damage
  // 2 × (1 + 0.5) = 3.
  perks.bulletSpeedMultiplier = 0.1f;
  perks.bossDamageMultiplier = 0.5f;
  Torvex::PerkManager::instance = &perks;
  bullet->bossDamage = 2;
  Fire();
  EXPECT_FLOAT_EQ(world->timeScale(), 0.12f);
  EXPECT_EQ(trace.Count("event", "onSlowMo"), 1);
  EXPECT_FLOAT_EQ(bullet->speed, 44);
  EXPECT_FLOAT_EQ(bullet->bossDamage, 3);
  // No remote sensitivity was set, so start-up takes the fallback.
  EXPECT_FLOAT_EQ(engine::InspectComponent(*bullet, "androidSpeedMult").get<float>(), 0.015f);
  // The bullet starts as if a finger were already down, since the press that fired it may still be
  // held.
  EXPECT_EQ(engine::InspectComponent(*bullet, "fingerDown"), true);

  // The boss battle hides and shows the bullet again: nothing is applied a second time.
  world->SetTimeScale(1);
  // The time scale has just been put back to 1, so a second slow-down to 0.12 would be visible
  // below. A second perk would likewise raise the speed from 44 to 48.4.
  player->ResetBullet();
  Frames(1);
  player->ResetBulletPos();
  player->ShootBullet();
  Frames(2);
  EXPECT_FLOAT_EQ(world->timeScale(), 1);
  EXPECT_EQ(trace.Count("event", "onSlowMo"), 1);
  EXPECT_FLOAT_EQ(bullet->speed, 44);
  // The perk manager's static pointer is cleared here so that it does not outlive this test's
  // world.
  Torvex::PerkManager::instance = nullptr;
}

TEST_F(ShooterTest, TheBulletCoversTheSameDistancePerRealSecondAtAnyTimeScale) {
  Fire();
  ASSERT_FLOAT_EQ(world->timeScale(), 0.12f);
  // The frame in which the start-up slowed the world moves it one real frame's way, no more.
  EXPECT_NEAR(
      engine::Distance(bulletObject->transform().position(), player->gunPoint->transform().position()),
      40 * level_test::kFrame, 1e-3);
  engine::Vec3 start = bulletObject->transform().position();
  // Sixty frames are one real second, so a speed of 40 must cover 40 units at either time scale;
  // the bullet has to cancel the scale out of its movement.
  Frames(60);
  const float slow = engine::Distance(bulletObject->transform().position(), start);
  world->SetTimeScale(1);
  start = bulletObject->transform().position();
  Frames(60);
  const float normal = engine::Distance(bulletObject->transform().position(), start);
  EXPECT_NEAR(slow, 40, 0.01f);
  EXPECT_NEAR(normal, 40, 0.01f);
}

TEST_F(ShooterTest, ATenPixelDragAddsTheExpectedLookAngle) {
  // Remote sensitivity 0.03, store sensitivity 0.5, time scale 0.12, fixed step 0.02, yRotateSpeed 1:
  // 0.02 ÷ 0.12 × 0.03 × 10 = 0.05 degrees.
  engine::services::PlatformOptions options;
  options.remote = {{"sensitivity", "0.03"}};
  InstallPlatform(std::move(options));
  auto& ads = engine::services::Platform::Get().GetAds();
  // The service takes its key before it is initialised.
  ads.SetServiceKey(engine::services::Platform::Get().Settings().adServiceKey);
  ads.Initialize();
  // The service must be up before Fire, because the bullet picks up its remote sensitivity at
  // start-up.
  ASSERT_TRUE(StepUntil([&] { return ads.IsInitialized(); }, 2));
  bullet->yRotateSpeed = 1;
  Fire();
  // These two checks stop the test early if the inputs to the expected angle are not what the
  // arithmetic assumes.
  ASSERT_FLOAT_EQ(engine::InspectComponent(*bullet, "androidSpeedMult").get<float>(), 0.03f);
  ASSERT_FLOAT_EQ(SaveManager::DebugSensitivity(), 0.5f);

  input->FeedPointerDown({500, 500});
  Frames(1);
  // The first frame of a press only sets the point that later moves are measured from.
  EXPECT_FLOAT_EQ(Look(*bullet), 0);
  input->FeedPointerMove({510, 500});
  Frames(1);
  EXPECT_NEAR(Look(*bullet), 0.05f, 1e-5f);
  // A purely horizontal drag must leave the tilt alone.
  EXPECT_FLOAT_EQ(Tilt(*bullet), 0);
}

TEST_F(ShooterTest, DraggingRightTurnsRightAndDraggingUpPitchesUp) {
  bullet->rotationSpeed = 100;  // the heading follows the angles at once
  Fire();
  // The finger that fired keeps steering without being lifted.
  input->FeedPointerDown({500, 500});
  Frames(1);
  for (int i = 0; i < 10; ++i) {
    input->FeedPointerMove({500.0f + 50 * (i + 1), 500});
    Frames(1);
  }
  EXPECT_GT(Look(*bullet), 0);
  EXPECT_GT(bulletObject->transform().forward().x, 0.01f);

  for (int i = 0; i < 10; ++i) {
    input->FeedPointerMove({1000, 500.0f + 50 * (i + 1)});
    Frames(1);
  }
  // Tilt is negative when the nose points up, so an upward drag lowers it while the forward
  // vector's y rises.
  EXPECT_LT(Tilt(*bullet), 0);
  EXPECT_GT(bulletObject->transform().forward().y, 0.01f);

  // Released and pressed again: steering goes on from the accumulated angles.
  const float look = Look(*bullet);
  const float tilt = Tilt(*bullet);
  const engine::Quat heading = bulletObject->transform().rotation();
  input->FeedPointerUp({1000, 1000});
  Frames(1);
  EXPECT_EQ(engine::InspectComponent(*bullet, "fingerDown"), false);
  // This press is 800 px from the release on both axes. If it were measured from the old finger
  // position, the angles would jump; they must stay as they were.
  input->FeedPointerDown({200, 200});
  Frames(1);
  EXPECT_EQ(engine::InspectComponent(*bullet, "fingerDown"), true);
  EXPECT_FLOAT_EQ(Look(*bullet), look);
  EXPECT_FLOAT_EQ(Tilt(*bullet), tilt);
  EXPECT_LT(engine::Angle(bulletObject->transform().rotation(), heading), 0.01f);
}

// Base for the contact tests. Each starts with the bullet in flight and calls Touch in place of a
// real collision, so no physics step has to bring the two objects together.
class BulletContactTest : public ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    Fire();
  }
  void TearDown() override {
    // These pointers refer to objects in the test's world, so they are cleared before the base
    // class tears it down.
    Torvex::HordeModeController::instance = nullptr;
    Torvex::BossBattleManager::instance = nullptr;
    ShooterTest::TearDown();
  }
  // A contact of the bullet with a collider on `object`.
  void Touch(engine::GameObject& object) {
    // An object without a collider gets a trigger box on its first contact; later contacts reuse
    // it, so touching the same object twice is fine.
    auto* collider = object.GetComponent<engine::Collider>();
    if (collider == nullptr) {
      auto& box = object.AddComponent<engine::BoxCollider>();
      box.SetTrigger(true);
      collider = &box;
    }
    world->SendTriggerEnter(*bulletObject, *collider);
  }
  // Counts the recorded sounds of one clip, so a test can tell a first hit from a repeated one.
  int Sounds(const std::string& clip) const {
    int n = 0;
    for (const auto& r : trace.Of("sound")) n += r.fields.at("clip") == clip ? 1 : 0;
    return n;
  }
};

TEST_F(BulletContactTest, AnEnemyDiesPushedAlongTheHorizontalHeading) {
  bullet->pushForce = 12;
  // The heading becomes (cos 30°, sin 30°, 0). The push drops the vertical part and is not scaled
  // back to length 1, so x stays at about 0.866.
  bulletObject->transform().SetRotation(engine::Quat::Euler(-30, 90, 0));  // up and to the right
  Frames(1);
  Target& enemy = AddTarget("Enemy", "Enemy");
  Touch(enemy.gameObject());
  ASSERT_EQ(enemy.deaths.size(), 1u);
  EXPECT_NEAR(enemy.deaths[0].dir.x, std::cos(30 * engine::kDegToRad), 1e-4f);
  EXPECT_FLOAT_EQ(enemy.deaths[0].dir.y, 0);
  EXPECT_NEAR(enemy.deaths[0].dir.z, 0, 1e-4f);
  EXPECT_FLOAT_EQ(enemy.deaths[0].magnitude, 12);
  EXPECT_EQ(Sounds("audio/slowmo_impact.wav"), 1);

  // Struck again once dead: no sound, but its Die is called again (it ignores a second death).
  Touch(enemy.gameObject());
  // The target double records each Die call, which makes the repeated call visible.
  EXPECT_EQ(enemy.deaths.size(), 2u);
  EXPECT_EQ(Sounds("audio/slowmo_impact.wav"), 1);
}

TEST_F(BulletContactTest, AHeadShotOnALivingEnemyCountsOnce) {
  Target& enemy = AddTarget("Enemy", "Enemy");
  // The head is a child of the enemy, and a hit on it must reach the enemy component on its
  // parent.
  engine::GameObject& head = world->CreateObject("Head", &enemy.gameObject());
  head.SetTag("EnemyHead");
  Touch(head);
  Touch(head);
  Touch(enemy.gameObject());
  EXPECT_EQ(lm->headShots, 1);
  // All three contacts call Die, but only the first finds the enemy alive, so the head shot and
  // the sound are counted once.
  EXPECT_EQ(enemy.deaths.size(), 3u);
  EXPECT_EQ(Sounds("audio/slowmo_impact.wav"), 1);
}

TEST_F(BulletContactTest, AContactWithoutTheNeededComponentSkipsOnlyThatCall) {
  engine::GameObject& bare = world->CreateObject("Bare");
  bare.SetTag("Enemy");
  Touch(bare);
  // The tag alone is not enough: without an enemy component there is no kill and so no impact
  // sound.
  EXPECT_EQ(Sounds("audio/slowmo_impact.wav"), 0);
  engine::GameObject& bareHead = world->CreateObject("BareHead");
  bareHead.SetTag("EnemyHead");
  Touch(bareHead);
  EXPECT_EQ(lm->headShots, 0);
  EXPECT_FALSE(lm->lost);
}

TEST_F(BulletContactTest, AnObstacleLosesTheLevelAndHidesTheBullet) {
  engine::GameObject& wall = world->CreateObject("Wall");
  wall.SetTag("DestroyBullet");
  Touch(wall);
  EXPECT_TRUE(lm->lost);
  EXPECT_EQ(trace.Count("analytics", "Level Failed"), 1);
  EXPECT_EQ(trace.Count("spawn", "effects/BulletExplosion"), 1);
  EXPECT_EQ(trace.Of("haptic").size(), 1u);
  EXPECT_EQ(Sounds("audio/obstacle_impact.wav"), 1);
  EXPECT_FALSE(bulletObject->activeSelf());
  // The explosion must be spawned before the loss is announced to listeners.
  EXPECT_LT(trace.IndexOf("spawn", "effects/BulletExplosion"), trace.IndexOf("event", "onLose"));

  // After a loss the bullet is removed and hits no longer act.
  Frames(1);
  // One frame later the static pointer is empty, so code that uses it has to allow for that.
  EXPECT_FALSE(BulletController::instance);
}

TEST_F(BulletContactTest, AMarkedObstacleStopsTheBulletToo) {
  engine::GameObject& crate = world->CreateObject("Crate");
  // This object has no tag; the component alone marks it as an obstacle.
  crate.AddComponent<Torvex::DestroyBulletTag>();
  SaveManager::SetHapticsOn(0);
  Touch(crate);
  EXPECT_TRUE(lm->lost);
  // With haptics switched off in the save data, the crash still loses the level but gives no
  // vibration.
  EXPECT_TRUE(trace.Of("haptic").empty());
}

TEST_F(BulletContactTest, AfterALossTargetsAreNotHit) {
  // The level is lost without any contact, so the bullet's own check of the level state is what
  // spares the enemy.
  lm->LoseGame();
  Target& enemy = AddTarget("Enemy", "Enemy");
  Touch(enemy.gameObject());
  EXPECT_TRUE(enemy.deaths.empty());
}

TEST_F(BulletContactTest, AnObstacleAfterTheWinDoesNothing) {
  // The flag is set directly and no win event is raised, so only the flag can hold the obstacle
  // back.
  lm->won = true;
  engine::GameObject& wall = world->CreateObject("Wall");
  wall.SetTag("DestroyBullet");
  Touch(wall);
  EXPECT_FALSE(lm->lost);
  EXPECT_TRUE(bulletObject->activeSelf());
  EXPECT_EQ(trace.Count("spawn", "effects/BulletExplosion"), 0);
}

TEST_F(BulletContactTest, AnObstacleEndsAHordeLevelAsAnAdvance) {
  auto& horde = world->CreateObject("Horde").AddComponent<Torvex::HordeModeController>();
  Torvex::HordeModeController::instance = &horde;
  engine::GameObject& wall = world->CreateObject("Wall");
  wall.SetTag("DestroyBullet");
  Touch(wall);
  EXPECT_FALSE(lm->lost);
  EXPECT_EQ(SaveManager::HighestLevel(), 2);
  // In a horde level `onLose` still goes out, though `lost` stays false and the highest level
  // moves on to 2. Listeners cannot take the event alone as a defeat.
  EXPECT_EQ(trace.Count("event", "onLose"), 1);
  EXPECT_EQ(trace.Count("analytics", "fb_mobile_level_achieved"), 1);
}

// Counts bullet hits and replaces the battle's own response, so the test sees only what the bullet
// reports.
class BossDouble final : public Torvex::BossBattleManager {
 public:
  int hits = 0;
  void OnBulletHit() override { ++hits; }
};

// Keeps the damage of each hit and leaves the boss's health untouched; the test sets the health
// itself.
class HitZoneDouble final : public Torvex::BossHitHandler {
 public:
  std::vector<float> damage;
  void OnHit(float amount, engine::Vec3, engine::Vec3, float) override { damage.push_back(amount); }
};

class VitalDouble final : public Torvex::BossVitalPointHandler {
 public:
  int hits = 0;
  void OnVitalPointHit() override { ++hits; }
};

TEST_F(BulletContactTest, BossHitsAndCrashesGoToTheBossBattle) {
  auto& battle = world->CreateObject("Battle").AddComponent<BossDouble>();
  Torvex::BossBattleManager::instance = &battle;
  auto& health = world->CreateObject("BossBody").AddComponent<Torvex::BossHealth>();
  health.currentHealth = 10;
  engine::GameObject& zone = world->CreateObject("Head", &health.gameObject());
  zone.SetTag("Boss");
  // Hit handler and vital point sit on the same zone, so one contact must reach both and the
  // battle as well.
  auto& handler = zone.AddComponent<HitZoneDouble>();
  handler.healthRef = &health;
  auto& vital = zone.AddComponent<VitalDouble>();
  bullet->bossDamage = 4;

  Touch(zone);
  EXPECT_EQ(handler.damage, std::vector<float>{4});
  EXPECT_EQ(vital.hits, 1);
  EXPECT_EQ(battle.hits, 1);

  health.currentHealth = 0;  // a beaten boss takes no more hits
  Touch(zone);
  EXPECT_EQ(handler.damage.size(), 1u);

  engine::GameObject& wall = world->CreateObject("Wall");
  wall.SetTag("DestroyBullet");
  Touch(wall);
  // The live hit and the crash make two; the contact with the beaten boss added none.
  EXPECT_EQ(battle.hits, 2);
  // During a boss battle a crash hides the bullet but does not lose the level.
  EXPECT_FALSE(lm->lost);
  EXPECT_FALSE(bulletObject->activeSelf());
}

TEST_F(BulletContactTest, TheKillCamClearsTheTrailHandsOverAndIgnoresHits) {
  bullet->pushForce = 7;
  // Ten frames of flight lay down trail points, so that the clearing below has something to
  // remove.
  Frames(10);
  ASSERT_GT(trail->positionCount(), 0u);
  lm->onPlayBack.Raise();
  EXPECT_EQ(trail->positionCount(), 0u);
  EXPECT_FALSE(trail->emitting);
  // The playback component sits on the bullet's own object and must receive its push force, trail
  // parent and impact setting.
  auto* twin = bulletObject->GetComponent<Torvex::BulletControllerPlayBack>();
  ASSERT_NE(twin, nullptr);
  EXPECT_FLOAT_EQ(twin->pushForce, 7);
  EXPECT_EQ(twin->trailSkinParent, bullet->trailSkinParent);
  EXPECT_EQ(twin->replayImpact, bullet->replayImpact);

  Target& enemy = AddTarget("Enemy", "Enemy");
  Touch(enemy.gameObject());
  EXPECT_TRUE(enemy.deaths.empty());
  // The bullet still flies in the kill-cam.
  const engine::Vec3 before = bulletObject->transform().position();
  Frames(1);
  EXPECT_NE(bulletObject->transform().position(), before);

  // The hand-over leaves the trail off until it is switched on again explicitly.
  bullet->TurnOnTrail();
  EXPECT_TRUE(trail->emitting);
}

TEST_F(ShooterTest, ABulletFlyingThroughAThinEnemyInSlowMotionHitsIt) {
  // 60 units per real second through a 0.3-unit enemy at time scale 0.12 and 30 frames per second.
  bullet->speed = 60;
  auto& body = bulletObject->AddComponent<engine::Rigidbody>();
  body.SetKinematic(true);
  auto& sphere = bulletObject->AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.05f);
  sphere.SetTrigger(true);
  Target& enemy = AddTarget("Enemy", "Enemy");
  // The enemy stands 20 units ahead, about ten frames of flight at 60 units per second.
  enemy.transform().SetPosition({0, 1.5f, 20});
  enemy.gameObject().AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
  Fire();
  // Each frame moves the bullet 2 units, far more than the enemy's 0.3, and adds only 0.004 s of
  // scaled time. A fixed step of 0.02 s thus comes about every fifth frame, after 10 units of
  // flight, so checking for overlap at the end positions alone could miss the enemy.
  for (int i = 0; i < 30; ++i) world->Step(1.0 / 30);
  // Exactly one death also shows that the sweep does not report the same enemy twice.
  EXPECT_EQ(enemy.deaths.size(), 1u);
}

}  // namespace
