// The whole kill-cam of a won shot: the bullet kills two enemies, one by the head; the replay shows
// the head-shot popup again at the same moment of the shot, plays the replay sounds, drops the
// ragdolls again, and earns, counts and reports nothing.
#include <cmath>
#include <string>
#include <vector>

#include "engine/media/light.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/trail_renderer.h"
#include "engine/replay/replay_recorder.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/player_controller.h"
#include "game/shooter/player_controller_playback.h"
#include "game/world/barrel_controller.h"
#include "game/world/car_controller.h"
#include "game/world/car_controller_playback.h"
#include "game/world/explosion_controller.h"
#include "game/world/level_kinds_types.h"
#include "game/world/switch_destroy_handler.h"
#include "tests/game/kill_cam/kill_cam_test_support.h"

namespace {

using kill_cam_test::Clip;
using Torvex::EnemyController;
using Torvex::EnemyControllerPlayBack;
using Torvex::MissionObj;
using Torvex::SaveManager;

class KillCamReplayTest : public kill_cam_test::KillCamTest {
 protected:
  void SetUp() override {
    KillCamTest::SetUp();
    Torvex::RegisterLevelKindsTypes();
    SaveManager::SetSoundOn(1);
    SaveManager::SetBloodOn(1);
    missions = &AddMissions();

    const Shooter shooter = AddPlayerWithBullet();
    player = shooter.player;
    bulletObject = shooter.bullet;
    trail = shooter.trail;
    light = shooter.light;

    // The bullet flies along z at head height: it passes through the first enemy's head and, the
    // second standing higher, through the second one's body.
    for (auto [name, position] : {std::pair{"HeadShotEnemy", engine::Vec3{0, 0, 4}},
                                  std::pair{"BodyShotEnemy", engine::Vec3{0, 0.5f, 8}}}) {
      EnemyController& enemy =
          AddEnemy(name, position, [&](EnemyController& e, world_test::Character& parts) {
            e.audioSource = &parts.root->AddComponent<engine::AudioSource>();
            e.slowMoGrunt = Clip("audio/slowmo_grunt.wav");
            e.replayGrunt = Clip("audio/replay_grunt.wav");
            parts.root->AddComponent<engine::ReplayObject>();
          });
      enemies.push_back(&enemy);
    }
  }

  // Real seconds from `since` to the first (or, with `last`, the last) record of that kind and name.
  double Moment(std::string_view kind, std::string_view name, bool last = false) const {
    const level_test::TraceRecord* found = nullptr;
    for (const auto& r : trace.records) {
      if (!level_test::TraceLog::Matches(r, kind, name)) continue;
      found = &r;
      if (!last) break;
    }
    EXPECT_NE(found, nullptr) << kind << " " << name;
    return found != nullptr ? found->t : -1;
  }
  const world_test::Character& PartsOf(int i) const { return characters[static_cast<std::size_t>(i)]; }

  world_test::RecordingMissions* missions = nullptr;
  Torvex::PlayerController* player = nullptr;
  engine::GameObject* bulletObject = nullptr;
  engine::TrailRenderer* trail = nullptr;
  engine::Light* light = nullptr;
  std::vector<EnemyController*> enemies;
};

TEST_F(KillCamReplayTest, TheReplayLooksAndSoundsLikeTheShotAndScoresNothing) {
  Frames(1);
  player->StartGameShootBullet();
  ASSERT_TRUE(StepUntil([&] { return trace.Count("event", "onPlayBack") == 1; }));

  // Live play: both dead, one by the head, 10 + 20 coins, the level won.
  EXPECT_TRUE(enemies[0]->IsDead());
  EXPECT_TRUE(enemies[1]->IsDead());
  EXPECT_EQ(lm->headShots, 1);
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 30);
  // The level's own events, LevelComplete included (logged as the replay begins).
  const std::vector<MissionObj::MissionType> liveMissionEvents = {
      MissionObj::MissionType::Headshot, MissionObj::MissionType::KillEnemy,
      MissionObj::MissionType::KillEnemy, MissionObj::MissionType::LevelComplete};
  EXPECT_EQ(missions->events, liveMissionEvents);
  const double shotAt = Moment("event", "onBulletShot");
  const double livePopup = Moment("spawn", "effects/KillPopup") - shotAt;
  ASSERT_EQ(trace.Count("spawn", "effects/KillPopup"), 1);

  // The replay has begun: everything stands again, the twins start in the next frame.
  const double replayAt = Moment("spawn", "screens/ReplayCanvas");
  const float duration = engine::ReplayRecorder::For(*world).duration();
  Frames(1);
  const std::vector<EnemyControllerPlayBack*> twins = world->FindAll<EnemyControllerPlayBack>();
  ASSERT_EQ(twins.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(twins[i]->dead);
    EXPECT_TRUE(PartsOf(i).hipsRb->isKinematic()) << "ragdoll off at the start of the replay";
    EXPECT_FALSE(PartsOf(i).hipsCol->enabled());
  }
  EXPECT_TRUE(trail->emitting);
  EXPECT_TRUE(light->enabled());
  ASSERT_NE(player->GetComponent<Torvex::PlayerControllerPlayBack>(), nullptr);

  RealSeconds(duration + 0.5);

  // The head shot's popup again, with its coins, at the same moment of the replay as of the shot.
  ASSERT_EQ(trace.Count("spawn", "effects/KillPopup"), 2);
  const double replayPopup = Moment("spawn", "effects/KillPopup", true) - replayAt;
  EXPECT_NEAR(replayPopup, livePopup, 2.5 * level_test::kFrame);
  for (engine::GameObject* popupObject : RootsNamed("KillPopup")) {
    EXPECT_EQ(TextOf(*popupObject, 0), "HEADSHOT!");
    EXPECT_EQ(TextOf(*popupObject, 1), "+20");
  }

  // The ragdolls fall again, pushed along the bullet's flight.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(twins[i]->dead);
    EXPECT_FALSE(PartsOf(i).hipsRb->isKinematic());
    EXPECT_TRUE(PartsOf(i).hipsCol->enabled());
    EXPECT_FALSE(PartsOf(i).mainCol->enabled());
    EXPECT_GT(PartsOf(i).hipsRb->velocity().z, 0);
  }

  // The replay sounds: the shot once, an impact and a grunt per enemy, after the live ones.
  EXPECT_EQ(Sounds("audio/replay_fire.wav"), 1);
  EXPECT_EQ(Sounds("audio/replay_impact.wav"), 2);
  EXPECT_EQ(Sounds("audio/replay_grunt.wav"), 2);
  EXPECT_EQ(Sounds("audio/slowmo_grunt.wav"), 2);
  for (const auto& r : trace.Of("sound")) {
    if (r.fields.at("clip") == "audio/replay_grunt.wav") {
      EXPECT_GT(r.t, replayAt);
    }
  }

  // Nothing scores: no coins, no blood, no mission event beyond the level's own, no report.
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 30);
  EXPECT_EQ(trace.Count("spawn", "effects/Blood"), 2);
  EXPECT_EQ(missions->events, liveMissionEvents);
  EXPECT_EQ(lm->currentEnemies, 0);
  EXPECT_EQ(lm->totalEnemies, 2);
  EXPECT_EQ(lm->headShots, 1);
  EXPECT_EQ(trace.Count("event", "onAllKill"), 1);
  EXPECT_EQ(SaveManager::HighestLevel(), 2);
}

// Props hand over to their twins at onPlayBack, and the twins re-enact the shot's reactions at the
// same moment of the replay: the barrel blows up again, the switch bursts again.
TEST_F(KillCamReplayTest, PropsReenactTheirReactionsAtTheSameMomentOfTheReplay) {
  engine::GameObject* explosion = nullptr;
  {
    engine::World::Batch batch(*world);
    engine::GameObject& barrelObject = world->CreateObject("Barrel");
    barrelObject.transform().SetPosition({0, 1.6f, 6});
    auto& box = barrelObject.AddComponent<engine::BoxCollider>();
    box.SetSize({0.5f, 0.5f, 0.5f});
    box.SetTrigger(true);
    auto& barrel = barrelObject.AddComponent<Torvex::BarrelController>();
    barrel.model = &world->CreateObject("Model", &barrelObject);
    explosion = &world->CreateObject("Explosion", &barrelObject);
    explosion->SetActive(false);
    auto& zone = explosion->AddComponent<engine::SphereCollider>();
    zone.SetRadius(0.2f);
    zone.SetTrigger(true);
    zone.SetEnabled(false);
    auto& blast = explosion->AddComponent<Torvex::ExplosionController>();
    blast.audioSource = &explosion->AddComponent<engine::AudioSource>();
    blast.explosionSlowMo = Clip("audio/explosion_slowmo.wav");
    blast.explosionReplay = Clip("audio/explosion_replay.wav");
    barrel.explosionFX = explosion;

    engine::GameObject& switchObject = world->CreateObject("Switch");
    switchObject.transform().SetPosition({0, 1.6f, 10});
    switchObject.AddComponent<engine::MeshRenderer>();
    auto& switchBox = switchObject.AddComponent<engine::BoxCollider>();
    switchBox.SetSize({0.5f, 0.5f, 0.5f});
    switchBox.SetTrigger(true);
    switchObject.AddComponent<Torvex::SwitchDestroyHandler>().fx =
        level_test::MakeTemplate("effects/SwitchBurst", {{"name", "SwitchBurst"}});
  }
  Frames(1);
  player->StartGameShootBullet();
  ASSERT_TRUE(StepUntil([&] { return trace.Count("event", "onPlayBack") == 1; }));
  const double shotAt = Moment("event", "onBulletShot");
  auto soundAt = [&](const std::string& clip) {
    for (const auto& r : trace.Of("sound"))
      if (r.fields.at("clip") == clip) return r.t;
    ADD_FAILURE() << "no sound " << clip;
    return -1.0;
  };
  const double liveBlast = soundAt("audio/explosion_slowmo.wav") - shotAt;
  const double liveBurst = Moment("spawn", "effects/SwitchBurst") - shotAt;

  const double replayAt = Moment("spawn", "screens/ReplayCanvas");
  RealSeconds(engine::ReplayRecorder::For(*world).duration() + 0.5);
  EXPECT_EQ(Sounds("audio/explosion_replay.wav"), 1);
  EXPECT_NEAR(soundAt("audio/explosion_replay.wav") - replayAt, liveBlast, 2.5 * level_test::kFrame);
  ASSERT_EQ(trace.Count("spawn", "effects/SwitchBurst"), 2);
  EXPECT_NEAR(Moment("spawn", "effects/SwitchBurst", true) - replayAt, liveBurst, 2.5 * level_test::kFrame);
  EXPECT_TRUE(explosion->activeSelf());
}

// A car the bullet blows up as it drives by: the kill-cam replays its drive and throw from the
// recording, and its twin blows it up again at the same moment of the replay, at the same place.
TEST_F(KillCamReplayTest, ACarBlowsUpAgainAtTheSameMomentAndPlaceOfTheReplay) {
  Torvex::CarController* car = nullptr;
  {
    engine::World::Batch batch(*world);
    engine::GameObject& carObject = world->CreateObject("Car");
    carObject.transform().SetPosition({-1, 1.6f, 12});
    carObject.AddComponent<engine::Rigidbody>().SetUseGravity(false);
    auto& box = carObject.AddComponent<engine::BoxCollider>();
    box.SetSize({2, 1, 1});
    box.SetTrigger(true);
    carObject.AddComponent<engine::ReplayObject>();
    car = &carObject.AddComponent<Torvex::CarController>();
    car->moveDirection = {0.5f, 0, 0};
    car->explosionForce = 4;
    car->explosionFX = level_test::MakeTemplate("effects/CarExplosion", {{"name", "CarExplosion"}});
    car->spawnPoint = &world->CreateObject("SpawnPoint", &carObject);
    car->spawnPoint->transform().SetLocalPosition({0, 1, 0});
  }
  Frames(1);
  player->StartGameShootBullet();
  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "effects/CarExplosion") == 1; }));
  const double liveBlast = Moment("spawn", "effects/CarExplosion") - Moment("event", "onBulletShot");
  const engine::Vec3 livePlace = RootsNamed("CarExplosion").at(0)->transform().position();
  ASSERT_TRUE(StepUntil([&] { return trace.Count("event", "onPlayBack") == 1; }));
  ASSERT_NE(car->GetComponent<Torvex::CarControllerPlayBack>(), nullptr);

  const double replayAt = Moment("spawn", "screens/ReplayCanvas");
  RealSeconds(engine::ReplayRecorder::For(*world).duration() + 0.5);
  ASSERT_EQ(trace.Count("spawn", "effects/CarExplosion"), 2) << "once live, once in the kill-cam";
  EXPECT_NEAR(Moment("spawn", "effects/CarExplosion", true) - replayAt, liveBlast, 2.5 * level_test::kFrame);
  const auto blasts = RootsNamed("CarExplosion");
  ASSERT_EQ(blasts.size(), 1u) << "the shot's blast left at the hand-over";
  const engine::Vec3 replayPlace = blasts[0]->transform().position();
  EXPECT_NEAR(replayPlace.x, livePlace.x, 0.05f);
  EXPECT_NEAR(replayPlace.y, livePlace.y, 0.05f);
  EXPECT_NEAR(replayPlace.z, livePlace.z, 0.05f);
  EXPECT_FALSE(lm->lost);
}

}  // namespace
