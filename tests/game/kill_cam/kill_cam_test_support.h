#pragma once
// Fixtures for the kill-cam tests: the enemy level of the world tests with the twins registered, the
// twins' parts built in code, and a replayed bullet (the bullet's twin on a small kinematic trigger)
// that is swept through things.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/replay/replay_object.h"
#include "game/shooter/bullet_controller_playback.h"
#include "game/world/enemy_controller_playback.h"
#include "game/world/kill_cam_types.h"
#include "tests/game/world/enemy_test_support.h"

namespace kill_cam_test {

using world_test::Clip;

class KillCamTest : public world_test::EnemyTest {
 protected:
  void SetUp() override {
    world_test::EnemyTest::SetUp();
    Torvex::RegisterKillCamTypes();
    engine::RegisterReplayTypes();
  }

  // An enemy's twin as the live enemy hands it over (a character without its live controller).
  Torvex::EnemyControllerPlayBack& AddEnemyTwin(const std::string& name, engine::Vec3 position) {
    return AddCharacter<Torvex::EnemyControllerPlayBack>(
        name, position, [&](Torvex::EnemyControllerPlayBack& twin, world_test::Character& parts) {
          engine::GameObject& popupPoint = world->CreateObject("PopupPoint", parts.root);
          popupPoint.transform().SetLocalPosition({0, 2.2f, 0});
          twin.headshotTextSpawnPoint = &popupPoint;
          twin.headshotTextPrefab = popup;
          twin.audioSource = &parts.root->AddComponent<engine::AudioSource>();
          twin.replayGrunt = Clip("audio/replay_grunt.wav");
        });
  }

  // The replayed bullet: the bullet's twin on a small kinematic trigger tagged "Bullet", parked far
  // away until swept.
  Torvex::BulletControllerPlayBack& ReplayedBullet() {
    if (replayed == nullptr) {
      engine::World::Batch batch(*world);
      engine::GameObject& object = world->CreateObject("ReplayedBullet");
      object.SetTag("Bullet");
      object.transform().SetPosition({0, 1000, 0});
      object.AddComponent<engine::Rigidbody>().SetKinematic(true);
      auto& sphere = object.AddComponent<engine::SphereCollider>();
      sphere.SetRadius(0.1f);
      sphere.SetTrigger(true);
      replayed = &object.AddComponent<Torvex::BulletControllerPlayBack>();
      replayed->dir = {0, 0, 1};
      replayed->pushForce = 60;
      replayed->bossDamage = 40;
      replayed->audioSource = &object.AddComponent<engine::AudioSource>();
      replayed->replayImpact = Clip("audio/replay_impact.wav");
    }
    return *replayed;
  }
  // Sweeps the replayed bullet from `from` to `to` in one frame, coming along the same line.
  void SweepReplayedBullet(engine::Vec3 from, engine::Vec3 to) {
    Move(ReplayedBullet().gameObject(), from, to);
  }

  int Sounds(const std::string& clip) const {
    int n = 0;
    for (const auto& r : trace.Of("sound")) n += r.fields.at("clip") == clip ? 1 : 0;
    return n;
  }

  Torvex::BulletControllerPlayBack* replayed = nullptr;
};

}  // namespace kill_cam_test
