// The golden gun: the offer's activation, the draw, one homing golden bullet per registered target
// half a second of real time apart, each killing only its own target, and the level's end when an
// enemy that would have shot stands among them.
#include <string>
#include <vector>

#include "engine/replay/replay_recorder.h"
#include "game/shooter/golden_bullet_controller.h"
#include "game/shops/golden_gun_canvas.h"
#include "game/shops/perk_manager.h"
#include "game/world/horde_mode_controller.h"
#include "tests/game/world/level_kinds_test_support.h"

namespace {

using Torvex::EnemyController;

// The fixture gives the level's player everything GoldenExperience works with: a muzzle to fire
// from, a hand and a holster to swap the two guns between, and a template for the homing bullet.
// Tests then read the shots back from the trace instead of holding on to bullet objects, because a
// bullet may be gone by the time it is checked.
class GoldenGunTest : public level_kinds_test::LevelKindsTest {
 protected:
  // The base set-up has to run first, since both the world and the player used below come from it.
  void SetUp() override {
    LevelKindsTest::SetUp();
    engine::GameObject& playerObject = player->gameObject();
    engine::GameObject& muzzle = world->CreateObject("GoldenGunPoint", &playerObject);
    muzzle.transform().SetLocalPosition({0, 1.5f, 0.5f});
    player->goldenGunPoint = &muzzle;
    player->gunHandPoint = &world->CreateObject("Hand", &playerObject);
    player->gunHolderPoint = &world->CreateObject("Holster", &playerObject);
    player->redGun = &world->CreateObject("RedGun", &playerObject);
    player->goldenGun = &world->CreateObject("GoldenGun", &playerObject);
    // The speed of 40 is the base value that the speed perk test scales. The trigger collider lets
    // a bullet overlap an enemy without being stopped by it.
    player->goldenBullet = level_test::MakeTemplate(
        "shooter/GoldenBullet", {{"name", "GoldenBullet"},
                                 {"components",
                                  {{{"type", "GoldenBulletController"}, {"speed", 40}, {"pushForce", 5}},
                                   {{"type", "Rigidbody"}, {"isKinematic", true}},
                                   {{"type", "SphereCollider"}, {"radius", 0.1}, {"isTrigger", true}}}}});
  }
  void TearDown() override {
    // One test points this static at a component inside its own world. It is cleared before the
    // base tears down, or the next test would start with a pointer to a destroyed object.
    Torvex::PerkManager::instance = nullptr;
    LevelKindsTest::TearDown();
  }
  // Filters the spawn records by template, so muzzle flashes and other spawned effects don't count
  // as shots. The times are in real seconds and in firing order.
  std::vector<double> GoldenShotTimes() const {
    std::vector<double> times;
    for (const auto& r : trace.Of("spawn"))
      if (r.fields.at("template") == "shooter/GoldenBullet") times.push_back(r.t);
    return times;
  }
};

TEST_F(GoldenGunTest, ThreeTargetsGetThreeGoldenBulletsHalfASecondApartEachKillingOnlyItsOwn) {
  // In a line: the first registered is the farthest, so its bullet passes the other two alive.
  auto& far = AddEnemy("Far", {0, 0.5f, 18});
  auto& middle = AddEnemy("Middle", {0, 0.5f, 12});
  auto& near = AddEnemy("Near", {0, 0.5f, 6});
  Frames(1);
  player->GoldenExperience();
  ASSERT_TRUE(StepUntil([&] { return GoldenShotTimes().size() == 1; }, 2));
  EXPECT_EQ(player->goldenGun->parent(), player->gunHandPoint.Get()) << "the golden gun is drawn";
  EXPECT_EQ(player->redGun->parent(), player->gunHolderPoint.Get());
  EXPECT_FLOAT_EQ(world->timeScale(), 0.5f);
  EXPECT_TRUE(engine::ReplayRecorder::For(*world).isRecording());
  // With the player at the origin, 18 units at 40 a second take about 0.45 s, a little less than
  // the half second between shots. The first bullet is therefore the only one that could have hit
  // the two nearer enemies by now.
  ASSERT_TRUE(StepUntil([&] { return far.dead; }, 2));
  EXPECT_FALSE(middle.dead) << "a golden bullet passes other enemies";
  EXPECT_FALSE(near.dead);
  ASSERT_TRUE(StepUntil([&] { return lm->won; }, 4));
  EXPECT_TRUE(middle.dead && near.dead);
  const auto times = GoldenShotTimes();
  ASSERT_EQ(times.size(), 3u);
  // The wait can only end on a frame boundary, so a gap may be off by a frame; the extra half
  // frame is slack.
  EXPECT_NEAR(times[1] - times[0], 0.5, 1.5 * level_test::kFrame);
  EXPECT_NEAR(times[2] - times[1], 0.5, 1.5 * level_test::kFrame);
  // The event announces the whole volley, so three bullets still raise it once. Slowing the world
  // to 0.5 here must not raise the ordinary bullet's onSlowMo.
  EXPECT_EQ(trace.Count("event", "onGoldenBulletShot"), 1);
  EXPECT_EQ(trace.Count("event", "onSlowMo"), 0);
}

TEST_F(GoldenGunTest, WithTheSpeedPerkAGoldenBulletOfFortyFliesFortyFourUnitsAPerRealSecond) {
  auto& perks = world->CreateObject("PerkManager").AddComponent<Torvex::PerkManager>();
  // The multiplier is a fraction added on top of the base: 40 * (1 + 0.1) = 44.
  perks.bulletSpeedMultiplier = 0.1f;
  Torvex::PerkManager::instance = &perks;
  // At 60 units the target is well beyond the 22 the bullet covers while it is measured, so the
  // flight isn't cut short by a hit.
  AddEnemy("Far", {0, 0.5f, 60});
  Frames(1);
  player->GoldenExperience();
  ASSERT_TRUE(StepUntil([&] { return world->Find<Torvex::GoldenBulletController>() != nullptr; }, 2));
  Frames(1);  // its start-up
  auto* golden = world->Find<Torvex::GoldenBulletController>();
  EXPECT_FLOAT_EQ(golden->speed, 44);
  const float z0 = golden->transform().position().z;
  // The world runs at 0.5 by now. A bullet moved by scaled time would cover only 11 units in this
  // half second, not 22.
  RealSeconds(0.5);
  // The tolerance is about one frame of travel: 44 / 60 = 0.73 units.
  EXPECT_NEAR(golden->transform().position().z - z0, 22, 0.8f);
}

// An empty target list skips only the shots: the draw, the recording and the slowed world don't
// depend on it. Three seconds would leave room for several half-second intervals.
TEST_F(GoldenGunTest, NoRegisteredEnemiesDrawsTheGunRecordsAndFiresNothing) {
  Frames(1);
  player->GoldenExperience();
  RealSeconds(3);
  EXPECT_EQ(player->goldenGun->parent(), player->gunHandPoint.Get());
  EXPECT_TRUE(engine::ReplayRecorder::For(*world).isRecording());
  EXPECT_FLOAT_EQ(world->timeScale(), 0.5f);
  EXPECT_TRUE(GoldenShotTimes().empty());
}

// Under the golden gun no enemy fires, so the shot a shooting enemy stands for never comes: the level
// is won once the golden bullets have killed everyone.
TEST_F(GoldenGunTest, ALevelWithAShootingEnemyIsWonByTheGoldenGun) {
  auto& shooter = AddEnemy("Shooter", {0, 0.5f, 10}, [](EnemyController& e) { e.canShoot = true; });
  Frames(1);
  EXPECT_EQ(lm->currentEnemies, 2) << "the enemy and its shot";
  player->GoldenExperience();
  ASSERT_TRUE(StepUntil([&] { return lm->won; }, 5));
  EXPECT_TRUE(shooter.dead);
  // The count started at 2 and only one enemy died, so the share held for its shot has to be given
  // back as well.
  EXPECT_EQ(lm->currentEnemies, 0);
}

// --- the offer ---

class GoldenGunOfferTest : public GoldenGunTest {
 protected:
  // The activation display starts hidden, so a test can tell that pressing the button is what
  // shows it.
  Torvex::GoldenGunCanvas& AddOffer() {
    engine::GameObject& screen = world->CreateObject("GoldenGunCanvas");
    auto& offer = screen.AddComponent<Torvex::GoldenGunCanvas>();
    offer.ggButton = &world->CreateObject("Button", &screen);
    offer.activationDisplay = &world->CreateObject("Activating", &screen);
    offer.activationDisplay->SetActive(false);
    return offer;
  }
};

TEST_F(GoldenGunOfferTest, WithoutAnAdManagerTheButtonActivatesTheGoldenGunTwoRealSecondsLater) {
  AddEnemy("Target", {0, 0.5f, 10});
  auto& offer = AddOffer();
  Frames(1);
  // If the wait ran on scaled time, two seconds would last 2 / 0.12 = 16.7 real seconds and the
  // check below would fail.
  world->SetTimeScale(0.12f);  // the wait is real time, whatever the scale
  offer.WatchRewardAd();
  Frames(1);
  EXPECT_FALSE(offer.ggButton->activeSelf());
  EXPECT_TRUE(offer.activationDisplay->activeSelf());
  // Together with the frame above this is about 1.92 s, just short of the two seconds; the next
  // 0.2 s carries it past them.
  RealSeconds(1.9);
  EXPECT_FALSE(offer.ggPressed);
  RealSeconds(0.2);
  EXPECT_TRUE(offer.ggPressed);
  EXPECT_FALSE(offer.gameObject().activeSelf());
  EXPECT_TRUE(trace.Of("analytics").empty()) << "no video, no event";
  ASSERT_TRUE(StepUntil([&] { return lm->won; }, 5));
}

TEST_F(GoldenGunOfferTest, TheSkipGrantLogsTheCompletedOfferAndFiresWithoutAVideo) {
  AddEnemy("Target", {0, 0.5f, 10});
  auto& offer = AddOffer();
  Frames(1);
  // No frame runs between this call and the next check, so the event must be logged before the
  // call returns.
  offer.StartGoldenExperience("", {});
  ASSERT_EQ(trace.Count("analytics", "rv_complete"), 1);
  EXPECT_EQ(trace.First("analytics", "rv_complete")->fields.at("params").at("placement_type"), "golden_gun");
  ASSERT_TRUE(StepUntil([&] { return lm->won; }, 6));
}

TEST_F(GoldenGunOfferTest, AHordeLevelOffersNoGoldenGun) {
  engine::GameObject& countdown = world->CreateObject("Horde");
  // The horde controller is in place before the offer's first frame, in which the offer switches
  // itself off.
  countdown.AddComponent<Torvex::HordeModeController>();
  auto& offer = AddOffer();
  Frames(1);
  EXPECT_FALSE(offer.gameObject().activeSelf());
}

}  // namespace
