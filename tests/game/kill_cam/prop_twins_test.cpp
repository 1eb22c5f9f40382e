// The props' and the boss's twins: the barrel blows up again, the crate and the marketing wall kill
// the enemies' twins, the switch bursts, the boss's bar drops and the boss falls at the killing hit,
// and objects marked for it leave when the kill-cam begins.
#include <string>
#include <vector>

#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/ui/image.h"
#include "game/world/barrel_controller_playback.h"
#include "game/world/boss_health_canvas.h"
#include "game/world/boss_health_playback.h"
#include "game/world/crate_controller_playback.h"
#include "game/world/destroy_on_playback.h"
#include "game/world/explosion_controller.h"
#include "game/world/marketing_wall_playback.h"
#include "game/world/switch_playback.h"
#include "tests/game/kill_cam/kill_cam_test_support.h"

namespace {

using kill_cam_test::Clip;
using kill_cam_test::KillCamTest;
using Torvex::SaveManager;

// A prop in a won level's kill-cam: a box collider on a static object, a mesh, and its twin.
template <typename Twin>
Twin& AddProp(engine::World& world, const std::string& name, engine::Vec3 position,
              engine::Vec3 size = {1, 1, 1}) {
  // Held from before the object exists until the helper returns, so the position, mesh, box and
  // twin are put together inside one batch. Fields that a test sets on the returned twin come
  // after the batch and must be set before the test's first Frames call.
  engine::World::Batch batch(world);
  engine::GameObject& prop = world.CreateObject(name);
  prop.transform().SetPosition(position);
  prop.AddComponent<engine::MeshRenderer>();
  auto& box = prop.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  // A trigger reports a touch without blocking, so a bullet swept through the prop keeps going
  // instead of stopping at its face.
  box.SetTrigger(true);
  return prop.AddComponent<Twin>();
}

// Base fixture for prop twins. A derived SetUp has to call this one before it builds its props,
// because lm comes from KillCamTest::SetUp and the sound and won flags should stand before a
// twin's first frame.
class PropTwinTest : public KillCamTest {
 protected:
  void SetUp() override {
    KillCamTest::SetUp();
    SaveManager::SetSoundOn(1);
    lm->won = true;  // the kill-cam runs after the win
  }
};

// --- barrel ---

class BarrelTwinTest : public PropTwinTest {
 protected:
  // AddProp closes its own batch, so the explosion child is built in a second one. That batch is
  // still open when explosionFX is assigned, which ties the child to the barrel before the first
  // frame.
  void SetUp() override {
    PropTwinTest::SetUp();
    barrel = &AddProp<Torvex::BarrelControllerPlayBack>(*world, "Barrel", {0, 1, 5});
    engine::World::Batch batch(*world);
    explosion = &world->CreateObject("Explosion", &barrel->gameObject());
    auto& zone = explosion->AddComponent<engine::SphereCollider>();
    zone.SetRadius(3);
    zone.SetTrigger(true);
    // Starts disabled so that finding it enabled after the hit proves the replayed blast switched
    // it on.
    zone.SetEnabled(false);
    particles = &explosion->AddComponent<engine::ParticleSystem>();
    // Without this the particles could already be running from creation, and isPlaying would say
    // nothing about the hit.
    particles->playOnAwake = false;
    auto& sound = explosion->AddComponent<engine::AudioSource>();
    auto& blast = explosion->AddComponent<Torvex::ExplosionController>();
    blast.audioSource = &sound;
    // Two different clips let the test tell which was chosen: the replay clip has to sound and the
    // slow-motion one must stay at zero.
    blast.explosionSlowMo = Clip("audio/explosion_slowmo.wav");
    blast.explosionReplay = Clip("audio/explosion_replay.wav");
    barrel->explosionFX = explosion;
  }
  Torvex::BarrelControllerPlayBack* barrel = nullptr;
  engine::GameObject* explosion = nullptr;
  engine::ParticleSystem* particles = nullptr;
};

TEST_F(BarrelTwinTest, TheBarrelStandsIntactAndBlowsUpAgainOnlyForTheReplayedBullet) {
  // The explosion object was created active, so its being inactive after one frame is the twin's
  // doing.
  Frames(1);
  EXPECT_FALSE(explosion->activeSelf()) << "the shot's explosion does not linger into the replay";
  const int soundsBefore = Sounds("audio/explosion_replay.wav");  // the lingering one sounded as it was made

  // A bullet that is not the replayed one (no twin) leaves the barrel alone.
  Move(Mover("OtherBullet", "Bullet"), {-3, 1, 5}, {3, 1, 5});
  EXPECT_FALSE(barrel->exploded);

  // The same path as the other bullet took: along x at height 1, through the barrel's box, which
  // spans x from -0.5 to 0.5. The bullet's identity is the one difference between the two moves.
  SweepReplayedBullet({-3, 1, 5}, {3, 1, 5});
  EXPECT_TRUE(barrel->exploded);
  EXPECT_TRUE(explosion->activeSelf());
  EXPECT_TRUE(explosion->GetComponent<engine::Collider>()->enabled());
  EXPECT_TRUE(particles->isPlaying());
  EXPECT_EQ(Sounds("audio/explosion_replay.wav") - soundsBefore, 1) << "shown again, it sounds once";
  EXPECT_EQ(Sounds("audio/explosion_slowmo.wav"), 0);
  // The barrel's own mesh and collider go, while the barrel object stays active. The explosion is
  // its child and would vanish along with a deactivated parent.
  EXPECT_FALSE(barrel->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(barrel->GetComponent<engine::Collider>()->enabled());
  EXPECT_TRUE(explosion->GetComponent<engine::ParticleSystem>()->enabled())
      << "the explosion keeps its own look";
}

// --- crate and marketing wall ---

TEST_F(PropTwinTest, AFallingCrateKillsTheEnemyTwinsPushingThemTowardPositiveX) {
  auto& enemy = AddEnemyTwin("Enemy", {0, 0, 5});
  auto& crate = AddProp<Torvex::CrateControllerPlayBack>(*world, "Crate", {3, 6, 5});
  crate.pushbackForce = 30;
  // Switched off before the first frame, so the check below shows that the twin makes the crate
  // solid again at its start.
  crate.GetComponent<engine::Collider>()->SetEnabled(false);
  // Kinematic, so gravity does not pull the crate down during Frames and its path is the one Move
  // gives it.
  crate.gameObject().AddComponent<engine::Rigidbody>().SetKinematic(true);
  Frames(1);
  EXPECT_TRUE(crate.GetComponent<engine::Collider>()->enabled());

  // The crate comes down on the enemy from its +x side.
  Move(crate.gameObject(), {0.6f, 3, 5}, {0.6f, 0.7f, 5});
  // At the end of the move the unit box is centred on (0.6, 0.7), so it covers x from 0.1 to 1.1
  // and y from 0.2 to 1.2. That reaches into the body of an enemy standing at x 0.
  EXPECT_TRUE(enemy.dead);
  Frames(1);
  // The crate sits at x 0.6, to the enemy's right, so a push away from it would point to negative
  // x. A positive velocity shows that the direction is fixed and not taken from the two positions.
  EXPECT_GT(characters[0].hipsRb->velocity().x, 0) << "x is always 1";
}

TEST_F(PropTwinTest, AMarketingWallLaughsAgainThenTopplesOnceAndKillsWhatItFallsOn) {
  // The wall is thin along z: it spans x from -2 to 2, y from 0 to 4 and z from 9.9 to 10.1. The
  // sweeps from z 8 to 12 therefore pass right through it.
  auto& wall = AddProp<Torvex::MarketingWallPlayback>(*world, "Wall", {0, 2, 10}, {4, 4, 0.2f});
  engine::GameObject& haha = world->CreateObject("Haha", &wall.gameObject());
  engine::GameObject& wow = world->CreateObject("Wow", &wall.gameObject());
  haha.SetActive(false);  // as the live wall was left
  wall.hahaFace = &haha;
  wall.wowFace = &wow;
  wall.pushbackForce = 25;
  wall.hitFX = level_test::MakeTemplate("effects/WallHit", {{"name", "WallHit"}});
  wall.GetComponent<engine::Collider>()->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(haha.activeSelf());
  EXPECT_FALSE(wow.activeSelf());
  EXPECT_TRUE(wall.GetComponent<engine::Collider>()->enabled());

  SweepReplayedBullet({0, 2, 8}, {0, 2, 12});
  EXPECT_TRUE(wall.hit);
  EXPECT_FALSE(haha.activeSelf());
  EXPECT_TRUE(wow.activeSelf());
  const auto effects = RootsNamed("WallHit");
  ASSERT_EQ(effects.size(), 1u);
  // The bullet's path and the wall's centre share height 2, so the effect belongs there whichever
  // of the two places it.
  EXPECT_NEAR(effects[0]->transform().position().y, 2, 1e-4);

  // Hit again, by the bullet or another wall: nothing more shows.
  SweepReplayedBullet({1, 2, 8}, {1, 2, 12});
  // At x -1 this crosses the wall just as the bullet did at x 1, both inside its width of 4. The
  // contacts do happen, and it is the hit state that keeps a second effect away.
  Move(Mover("OtherWall", "MarketingWall"), {-1, 2, 8}, {-1, 2, 12});
  EXPECT_EQ(RootsNamed("WallHit").size(), 1u);

  // The wall lands on an enemy: pushed away from the wall.
  auto& enemy = AddEnemyTwin("Enemy", {0, 0, 12});
  // The enemy is added after the sweeps so that they cannot touch it, and its twin gets a frame to
  // start before the wall moves.
  Frames(1);
  engine::Rigidbody& body = wall.gameObject().AddComponent<engine::Rigidbody>();
  body.SetKinematic(true);
  // The wall ends centred on (0, 1, 12), covering y from -1 to 3 and z from 11.9 to 12.1, which
  // takes in the enemy standing at z 12.
  Move(wall.gameObject(), {0, 3, 10}, {0, 1, 12});
  EXPECT_TRUE(enemy.dead);
}

TEST_F(PropTwinTest, AWallToppledByAnotherWallSwapsItsFacesWithoutTheHitEffect) {
  auto& wall = AddProp<Torvex::MarketingWallPlayback>(*world, "Wall", {0, 2, 10}, {4, 4, 0.2f});
  engine::GameObject& haha = world->CreateObject("Haha", &wall.gameObject());
  engine::GameObject& wow = world->CreateObject("Wow", &wall.gameObject());
  wall.hahaFace = &haha;
  wall.wowFace = &wow;
  // Set although no effect is expected: with a template in place, an empty result means the effect
  // was withheld and not that there was nothing to spawn.
  wall.hitFX = level_test::MakeTemplate("effects/WallHit", {{"name", "WallHit"}});
  Frames(1);
  // No replayed bullet exists in this test, so the toppling can come from the other wall alone.
  Move(Mover("OtherWall", "MarketingWall"), {0, 2, 8}, {0, 2, 12});
  EXPECT_TRUE(wall.hit);
  EXPECT_TRUE(wow.activeSelf());
  EXPECT_TRUE(RootsNamed("WallHit").empty());
}

// --- switch ---

TEST_F(PropTwinTest, ASwitchIsWholeAgainAndBurstsWhenTheBulletTouchesIt) {
  auto& shootable = AddProp<Torvex::SwitchPlayBack>(*world, "Switch", {0, 3, 5}, {0.5f, 0.5f, 0.5f});
  shootable.fx = level_test::MakeTemplate("effects/SwitchBurst", {{"name", "SwitchBurst"}});
  // Mesh and collider start off, as a burst leaves them, so the checks after the first frame show
  // the twin restoring both.
  shootable.GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  shootable.GetComponent<engine::Collider>()->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(shootable.GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_TRUE(shootable.GetComponent<engine::Collider>()->enabled());

  SweepReplayedBullet({0, 3, 3}, {0, 3, 7});
  const auto bursts = RootsNamed("SwitchBurst");
  ASSERT_EQ(bursts.size(), 1u);
  // The bullet comes from z 3 and meets the near face at 4.75. An exact match with z 5 shows that
  // the burst appears at the switch's centre and not at the point of contact.
  EXPECT_EQ(bursts[0]->transform().position(), (engine::Vec3{0, 3, 5}));
  EXPECT_FALSE(shootable.GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(shootable.GetComponent<engine::Collider>()->enabled());
}

// --- boss ---

class BossTwinTest : public PropTwinTest {
 protected:
  void SetUp() override {
    PropTwinTest::SetUp();
    SaveManager::SetBloodOn(1);
    // The live controller and the twin share one root object, which lets a test check that the
    // twin dies while the live boss's dead flag stays untouched.
    boss = &AddEnemy("Boss", {0, 0, 10}, [](Torvex::EnemyController&, world_test::Character&) {});
    bossRoot = &boss->gameObject();
    twin = &bossRoot->AddComponent<Torvex::EnemyControllerPlayBack>();
    engine::GameObject& bar = world->CreateObject("BossHealthCanvas");
    fill = &world->CreateObject("Fill", &bar).AddComponent<engine::Image>();
    canvas = &bar.AddComponent<Torvex::BossHealthCanvas>();
    canvas->fillBar = fill;
    canvas->barSpeed = 0.5f;
    fill->SetFillAmount(0.1f);  // as the live battle left it
    health = &bossRoot->AddComponent<Torvex::BossHealthPlayback>();
    health->healthDisplay = canvas;
    health->totalHealth = 100;
    health->audioSource = &bossRoot->AddComponent<engine::AudioSource>();
    health->gruntReplay = Clip("audio/boss_grunt_replay.wav");
    zone = &world->CreateObject("Zone", bossRoot);
    zone->SetTag("Boss");
    zoneCol = &zone->AddComponent<engine::SphereCollider>();
    // The hit zone and the vital point both start switched off, so their being on after the frame
    // below proves the twin's reset.
    zoneCol->SetEnabled(false);
    health->bossCols = {zoneCol};
    vital = &world->CreateObject("Vital", bossRoot);
    vital->SetActive(false);
    health->vitalPoints = {vital};
    // The twin's start runs in this frame, so each field it needs has to be wired above. Tests
    // therefore begin with the reset already done.
    Frames(1);
  }
  Torvex::EnemyController* boss = nullptr;
  engine::GameObject* bossRoot = nullptr;
  Torvex::EnemyControllerPlayBack* twin = nullptr;
  Torvex::BossHealthCanvas* canvas = nullptr;
  engine::Image* fill = nullptr;
  Torvex::BossHealthPlayback* health = nullptr;
  engine::GameObject* zone = nullptr;
  engine::SphereCollider* zoneCol = nullptr;
  engine::GameObject* vital = nullptr;
};

TEST_F(BossTwinTest, TheBarIsFullAgainThenDropsWithEachReplayedHitAndTheBossFallsAtTheLast) {
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
  EXPECT_FLOAT_EQ(health->currentHealth, 100);
  EXPECT_TRUE(zoneCol->enabled());
  EXPECT_TRUE(vital->activeSelf());
  // SetUp never assigns bloodFx, so the twin must have fetched the fixture's blood template by
  // itself.
  EXPECT_EQ(health->bloodFx, blood);

  // Fractions of 100 after hits of 40: 60 left gives 0.6, 20 left gives 0.2, and the third hit
  // exceeds what is left, so health stops at 0 instead of going to -20.
  const std::vector<float> targets = {0.6f, 0.2f, 0.0f};
  for (std::size_t i = 0; i < targets.size(); ++i) {
    health->TakeHealth(40, {0, 0, 1}, 20, {0, 2, 10});
    EXPECT_FLOAT_EQ(canvas->target(), targets[i]);
    EXPECT_EQ(twin->dead, i == 2) << "hit " << i + 1;
    // The target jumps with the hit while the drawn bar trails behind it. The second gives the bar
    // time to cover the largest drop, 0.4, before the next hit.
    RealSeconds(1);
    EXPECT_NEAR(fill->fillAmount(), targets[i], 1e-5) << "the bar falls to the health left";
  }
  EXPECT_FLOAT_EQ(health->currentHealth, 0);
  EXPECT_EQ(RootsNamed("Blood").size(), 3u);
  EXPECT_EQ(Sounds("audio/boss_grunt_replay.wav"), 3);

  health->TakeHealth(40, {0, 0, 1}, 20, {0, 2, 10});  // nothing left to take
  EXPECT_EQ(RootsNamed("Blood").size(), 3u);
  EXPECT_FALSE(boss->dead) << "the live boss is not killed again";
  // No coins are added for the replayed kill.
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 0);
}

TEST_F(BossTwinTest, AHitForExactlyTheHealthLeftKillsAndNoBloodShowsWithBloodOff) {
  // SetUp turned blood on and has already run the twin's first frame, so the setting has to be
  // honoured at the hit and not just at the start.
  SaveManager::SetBloodOn(0);
  // The boundary case: 100 taken from 100 leaves exactly 0, which must count as dead without
  // needing a hit that overshoots.
  health->TakeHealth(100, {0, 0, 1}, 20, {0, 2, 10});
  EXPECT_TRUE(twin->dead);
  EXPECT_FLOAT_EQ(health->currentHealth, 0);
  EXPECT_TRUE(RootsNamed("Blood").empty());
}

// --- objects removed at the kill-cam ---

TEST_F(PropTwinTest, AnObjectMarkedForItLeavesWhenTheKillCamBegins) {
  engine::GameObject& hint = world->CreateObject("AimHint");
  hint.AddComponent<Torvex::DestroyOnPlayback>();
  engine::GameObject& early = world->CreateObject("GoneEarly");
  early.AddComponent<Torvex::DestroyOnPlayback>();
  Frames(1);
  // Taken after a frame, once both objects have attached their handlers. Comparing with this count
  // keeps the test independent of other handlers on the event.
  const std::size_t attached = lm->onPlayBack.HandlerCount();
  world->Destroy(early);
  Frames(1);
  EXPECT_EQ(lm->onPlayBack.HandlerCount(), attached - 1) << "removed first, it leaves no handler";

  // A plain reference cannot tell whether its object still exists, whereas this one tests false
  // once the object is gone.
  engine::Ref<engine::GameObject> watched(&hint);
  lm->onPlayBack.Raise();
  // Checked before the next frame: the second handler is detached during the raise itself, while
  // the object's disappearance is checked a frame later.
  EXPECT_EQ(lm->onPlayBack.HandlerCount(), attached - 2);
  Frames(1);
  EXPECT_FALSE(watched);
}

}  // namespace
