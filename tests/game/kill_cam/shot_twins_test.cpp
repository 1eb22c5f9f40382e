// The twins of the shot itself: the replayed bullet's start and hits, the shooter's replayed shot
// sound and golden bullets, and the enemy shot's twin.
#include <cmath>
#include <string>
#include <vector>

#include "engine/media/light.h"
#include "engine/media/trail_renderer.h"
#include "engine/ui/image.h"
#include "game/shooter/golden_bullet_controller.h"
#include "game/shooter/player_controller_playback.h"
#include "game/shops/golden_gun_canvas.h"
#include "game/world/boss_health_canvas.h"
#include "game/world/boss_health_playback.h"
#include "game/world/boss_hit_handler.h"
#include "game/world/enemy_bullet_controller_playback.h"
#include "tests/game/kill_cam/kill_cam_test_support.h"

namespace {

using kill_cam_test::Clip;
using kill_cam_test::KillCamTest;
using Torvex::SaveManager;

// --- the bullet's twin ---

TEST_F(KillCamTest, TheBulletTwinShowsAFreshTrailAndItsLightAgain) {
  auto& twin = ReplayedBullet();
  engine::GameObject& bullet = twin.gameObject();
  // As the live bullet left them when the replay began.
  twin.audioSource->SetEnabled(false);
  // Audio, collider, trails and light are all switched off before the first frame, so each check
  // after it shows something the twin turned back on at its start.
  bullet.GetComponent<engine::Collider>()->SetEnabled(false);
  engine::GameObject& trails = world->CreateObject("Trails", &bullet);
  std::vector<engine::TrailRenderer*> skins;
  for (const char* name : {"Trail", "GoldTrail"}) {
    auto& trail = world->CreateObject(name, &trails).AddComponent<engine::TrailRenderer>();
    trail.emitting = false;
    skins.push_back(&trail);
  }
  // The twin is given the parent alone and has to reach both trails through it, whichever skin is
  // in use.
  twin.trailSkinParent = &trails;
  // Nothing here hands the light to the twin, which has to find it among the bullet's children.
  auto& light = world->CreateObject("Glow", &bullet).AddComponent<engine::Light>();
  light.SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(twin.audioSource->enabled());
  EXPECT_TRUE(bullet.GetComponent<engine::Collider>()->enabled());
  for (auto* trail : skins) EXPECT_TRUE(trail->emitting);
  EXPECT_TRUE(light.enabled());
}

// Gives the replayed bullet four targets, ten units apart along x and all at z 5, so that each
// sweep along z meets one of them and its effects can be told apart.
class BulletTwinHitsTest : public KillCamTest {
 protected:
  void SetUp() override {
    KillCamTest::SetUp();
    body = &AddEnemyTwin("BodyEnemy", {0, 0, 5});
    head = &AddEnemyTwin("HeadEnemy", {10, 0, 5});
    boss = &AddEnemyTwin("Boss", {20, 0, 5});
    // Read straight after the boss is added, because Last() refers to the newest character.
    bossRoot = Last().root;
    engine::GameObject& bar = world->CreateObject("BossHealthCanvas");
    barFill = &world->CreateObject("Fill", &bar).AddComponent<engine::Image>();
    auto& canvas = bar.AddComponent<Torvex::BossHealthCanvas>();
    canvas.fillBar = barFill;
    canvas.barSpeed = 100;
    health = &bossRoot->AddComponent<Torvex::BossHealthPlayback>();
    health->healthDisplay = &canvas;
    health->totalHealth = 100;
    vitalPoint = &world->CreateObject("VitalPoint", bossRoot);
    vitalPoint->SetTag("Boss");
    // With the boss at (20, 0, 5) this puts the point at (20, 3, 5). Its sphere spans heights 2.8
    // to 3.2, well above the head, so a sweep at height 3 hits the vital point without touching
    // the boss's own body.
    vitalPoint->transform().SetLocalPosition({0, 3, 0});
    vitalPoint->AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    vitalPoint->AddComponent<Torvex::BossVitalPointHandler>();
    health->vitalPoints = {vitalPoint};
    engine::GameObject& wall = world->CreateObject("Wall");
    wall.SetTag("DestroyBullet");
    wall.transform().SetPosition({30, 1, 5});
    wall.AddComponent<engine::BoxCollider>();
    // Created after the targets and before the frame, so the bullet's twin and the enemies' twins
    // have all started when a test makes its first sweep.
    ReplayedBullet();
    Frames(1);
  }
  // The heights choose what is hit: 0.7 is at the body, 1.6 at the head and 3 at the vital point.
  // The sound setting has to be chosen before this call, since the impacts happen during the
  // sweeps.
  void FlyThroughEverything() {
    SweepReplayedBullet({0, 0.7f, 3}, {0, 0.7f, 7});    // the first enemy's body
    SweepReplayedBullet({10, 1.6f, 3}, {10, 1.6f, 7});  // the second enemy's head
    SweepReplayedBullet({20, 3, 3}, {20, 3, 7});        // the boss's vital point
    SweepReplayedBullet({30, 1, 3}, {30, 1, 7});        // an obstacle
  }

  Torvex::EnemyControllerPlayBack* body = nullptr;
  Torvex::EnemyControllerPlayBack* head = nullptr;
  Torvex::EnemyControllerPlayBack* boss = nullptr;
  engine::GameObject* bossRoot = nullptr;
  engine::GameObject* vitalPoint = nullptr;
  engine::Image* barFill = nullptr;
  Torvex::BossHealthPlayback* health = nullptr;
};

TEST_F(BulletTwinHitsTest, ReplayedHitsKillTheTwinsPushedAlongTheLastLiveHitWithTheReplayImpact) {
  SaveManager::SetSoundOn(1);
  // The sweeps run along z, so a push along x can come from this stored direction and not from the
  // replayed movement. Hence the checks for positive x and near-zero z.
  replayed->dir = {1, 0, 0};  // the live bullet's last push, whatever the replayed path
  FlyThroughEverything();

  EXPECT_TRUE(body->dead);
  EXPECT_GT(characters[0].hipsRb->velocity().x, 0);
  EXPECT_NEAR(characters[0].hipsRb->velocity().z, 0, 1e-4);
  // The head first shows its popup, then dies: HeadShot before Die.
  EXPECT_TRUE(head->dead);
  const auto popups = RootsNamed("KillPopup");
  // Two enemy twins die but one popup appears: the body hit shows none.
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(TextOf(*popups[0], 0), "HEADSHOT!");
  // The popup stands at the second enemy's x and z, 2.2 above its feet.
  EXPECT_EQ(popups[0]->transform().position(), (engine::Vec3{10, 2.2f, 5}));
  // The boss zone: the vital point hidden, the bullet's boss damage taken, the boss still standing.
  EXPECT_FALSE(vitalPoint->activeSelf());
  // One hit of 40 from 100. Had the same pass counted twice, 20 would be left.
  EXPECT_FLOAT_EQ(health->currentHealth, 60);
  EXPECT_FALSE(boss->dead);
  // An impact per hit; the obstacle does nothing in the replay.
  EXPECT_EQ(Sounds("audio/replay_impact.wav"), 3);
  EXPECT_TRUE(RootsNamed("BulletExplosion").empty());
  // The replayed deaths leave the level's enemy count at 0.
  EXPECT_EQ(lm->currentEnemies, 0);
}

// The same four sweeps with one setting changed: deaths, popup and boss damage must match the run
// with sound, so muting cannot skip the hit handling itself.
TEST_F(BulletTwinHitsTest, WithTheSoundOffTheHitsAreReplayedSilently) {
  SaveManager::SetSoundOn(0);
  FlyThroughEverything();
  EXPECT_TRUE(body->dead);
  EXPECT_TRUE(head->dead);
  EXPECT_EQ(RootsNamed("KillPopup").size(), 1u);
  EXPECT_FLOAT_EQ(health->currentHealth, 60);
  EXPECT_TRUE(trace.Of("sound").empty());
}

// --- the shooter's twin ---

class ShooterTwinTest : public KillCamTest {
 protected:
  void SetUp() override {
    KillCamTest::SetUp();
    SaveManager::SetSoundOn(1);
    // Stays open until SetUp returns, so the twin's clip, muzzle and templates are wired before
    // the batch ends. No frame runs here, which leaves each test free to change settings or enable
    // the golden gun first.
    engine::World::Batch batch(*world);
    shooter = &world->CreateObject("Player");
    engine::GameObject& muzzle = world->CreateObject("GoldenGunPoint", shooter);
    muzzle.transform().SetLocalPosition({0, 1.5f, 0.5f});
    twin = &shooter->AddComponent<Torvex::PlayerControllerPlayBack>();
    twin->audioSource = &shooter->AddComponent<engine::AudioSource>();
    // Off at first, so the test can show that the twin enables its own audio source.
    twin->audioSource->SetEnabled(false);
    twin->replayFire = Clip("audio/replay_fire.wav");
    twin->goldenGunPoint = &muzzle;
    twin->muzzleFlash = level_test::MakeTemplate("effects/MuzzleFlash", {{"name", "MuzzleFlash"}});
    twin->goldenBullet = level_test::MakeTemplate(
        "shooter/GoldenBullet",
        {{"name", "GoldenBullet"}, {"components", {{{"type", "GoldenBulletController"}, {"speed", 40}}}}});
  }
  // The instance pointer is static and outlives the test, while the canvas belongs to this test's
  // world. It is cleared before the base teardown so that the next test does not find a pointer to
  // a dead object.
  void TearDown() override {
    Torvex::GoldenGunCanvas::instance = nullptr;
    KillCamTest::TearDown();
  }
  // Call it before the first frame: the twin needs to find the canvas with ggPressed set when its
  // replay starts.
  void UseGoldenGun() {
    auto& offer = world->CreateObject("GoldenGunCanvas").AddComponent<Torvex::GoldenGunCanvas>();
    offer.ggPressed = true;
    Torvex::GoldenGunCanvas::instance = &offer;
  }

  engine::GameObject* shooter = nullptr;
  Torvex::PlayerControllerPlayBack* twin = nullptr;
};

TEST_F(ShooterTwinTest, WithoutTheGoldenGunTheReplayedShotIsHeardOnceAtTheStart) {
  Frames(1);
  EXPECT_TRUE(twin->audioSource->enabled());
  EXPECT_EQ(twin->audioSource->clip, twin->replayFire);
  // A golden volley with quarter-second gaps would be over within this second, so a count of one
  // shows that the ordinary shot does not repeat.
  RealSeconds(1);
  EXPECT_EQ(Sounds("audio/replay_fire.wav"), 1);
  EXPECT_TRUE(RootsNamed("GoldenBullet").empty());
}

TEST_F(ShooterTwinTest, WithTheSoundOffTheReplayedShotIsSilent) {
  // SetUp turned the sound on, but no frame has run yet, so the twin first starts with it off.
  SaveManager::SetSoundOn(0);
  Frames(2);
  EXPECT_TRUE(trace.Of("sound").empty());
}

TEST_F(ShooterTwinTest, TheGoldenGunFiresAnewAQuarterSecondApartThreeTimesAsFast) {
  UseGoldenGun();
  std::vector<engine::GameObject*> targets;
  // The three targets share one position, so the checks below compare object identity. Nearness
  // could not explain which bullet got which target.
  for (const char* name : {"Target1", "Target2", "Target3"}) targets.push_back(&Marker(name, {0, 1, 10}));
  twin->enemies = {targets[0], targets[1], targets[2]};
  // At half scale a quarter second of game time would last half a real second, and the gaps
  // measured below would come out near 0.5 instead of 0.25.
  world->SetTimeScale(0.5f);  // real time, whatever the scale
  RealSeconds(1);

  const auto shots = trace.Of("spawn");
  std::vector<double> fired;
  for (const auto& r : shots) {
    // The trace also records the muzzle flashes as spawns, so the bullets are picked out by
    // template before their times are compared.
    if (r.fields.at("template") == "shooter/GoldenBullet") fired.push_back(r.t);
  }
  ASSERT_EQ(fired.size(), 3u);
  // Shots can happen only on a frame, so the gap may miss 0.25 by about a frame. The extra half
  // frame absorbs rounding.
  EXPECT_NEAR(fired[1] - fired[0], 0.25, 1.5 * level_test::kFrame);
  EXPECT_NEAR(fired[2] - fired[1], 0.25, 1.5 * level_test::kFrame);
  EXPECT_EQ(trace.Count("spawn", "effects/MuzzleFlash"), 3);
  EXPECT_EQ(Sounds("audio/replay_fire.wav"), 3);

  const auto bullets = world->FindAll<Torvex::GoldenBulletController>();
  ASSERT_EQ(bullets.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Bullets are matched to enemies by index: the first bullet takes the first entry of the list,
    // and so on.
    EXPECT_EQ(bullets[i]->target.Get(), targets[i]);
    EXPECT_TRUE(bullets[i]->hasTarget());
    // The template's speed of 40 times three.
    EXPECT_FLOAT_EQ(bullets[i]->speed, 120);
  }
  // The first has been homing on its target, straight down the line from the muzzle.
  const engine::Vec3 first = RootsNamed("GoldenBullet")[0]->transform().position();
  EXPECT_NEAR(first.x, 0, 1e-4f);
  // The muzzle is at z 0.5 and the targets at z 10, so a larger z means the bullet has left the
  // muzzle toward them.
  EXPECT_GT(first.z, 0.5f);
}

// --- the enemy shot's twin ---

class ShotTwinTest : public KillCamTest {
 protected:
  // Target and both effect templates are set before the batch ends, because the muzzle flash
  // already shows in the first frame. The collider starts off so that a test can see the twin
  // enable it.
  Torvex::EnemyBulletControllerPlayback& AddShotTwin(const std::string& name, engine::Vec3 position) {
    engine::World::Batch batch(*world);
    engine::GameObject& shot = world->CreateObject(name);
    shot.transform().SetPosition(position);
    shot.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& sphere = shot.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.3f);
    sphere.SetTrigger(true);
    sphere.SetEnabled(false);
    auto& twin = shot.AddComponent<Torvex::EnemyBulletControllerPlayback>();
    // The player is the shot's target, which gives the muzzle flash its direction.
    twin.target = player;
    twin.muzzleFx = level_test::MakeTemplate("effects/ShotMuzzle", {{"name", "ShotMuzzle"}});
    twin.explosionFX = level_test::MakeTemplate("effects/ShotExplosion", {{"name", "ShotExplosion"}});
    return twin;
  }
};

TEST_F(ShotTwinTest, AReplayedShotFlashesTowardItsTargetAndExplodesOnceWhenTheBulletHitsIt) {
  auto& twin = AddShotTwin("Shot", {0, 1.5f, 0});
  Frames(1);
  EXPECT_TRUE(twin.GetComponent<engine::Collider>()->enabled());
  const auto flashes = RootsNamed("ShotMuzzle");
  ASSERT_EQ(flashes.size(), 1u);
  // The player stands at (0, 1.5, -20): the flash looks back along -z.
  const engine::Vec3 facing = flashes[0]->transform().forward();
  EXPECT_NEAR(facing.z, -1, 1e-4);
  EXPECT_EQ(flashes[0]->transform().position(), (engine::Vec3{0, 1.5f, 0}));

  // Counted just before the sweep, so haptics from earlier steps do not affect the check for
  // exactly one more.
  const std::size_t haptics = trace.Of("haptic").size();
  SweepReplayedBullet({-3, 1.5f, 0}, {3, 1.5f, 0});
  // The hit deactivates the shot and does not destroy it, so the object still exists for the
  // explicit removal below.
  EXPECT_FALSE(twin.gameObject().activeSelf());
  EXPECT_EQ(trace.Of("haptic").size(), haptics + 1);
  EXPECT_EQ(trace.Count("spawn", "effects/ShotExplosion"), 1);
  EXPECT_EQ(lm->currentEnemies, 0) << "a replayed shot counts for nothing";

  // Removal is itself a cause of an explosion, as the next test shows. Destroying a shot that has
  // already exploded checks that the two causes together give one.
  world->Destroy(twin.gameObject());
  Frames(1);
  EXPECT_EQ(trace.Count("spawn", "effects/ShotExplosion"), 1) << "no second explosion on removal";
}

TEST_F(ShotTwinTest, AShotRemovedBeforeItIsHitExplodesWhereItIs) {
  // No coordinate is zero, so an explosion left at the world's origin could not pass the position
  // check.
  auto& twin = AddShotTwin("Shot", {4, 2, 6});
  Frames(1);
  // No bullet is swept in this test, so the explosion can come from the removal alone. The frame
  // after it lets the removal take effect.
  world->Destroy(twin.gameObject());
  Frames(1);
  const auto explosions = RootsNamed("ShotExplosion");
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_EQ(explosions[0]->transform().position(), (engine::Vec3{4, 2, 6}));
}

}  // namespace
