#pragma once
// Fixtures for the kill-cam tests: the enemy level of the world tests with the twins registered, the
// twins' parts built in code, and a replayed bullet (the bullet's twin on a small kinematic trigger)
// that is swept through things.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/media/light.h"
#include "engine/media/trail_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/replay/replay_object.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/bullet_controller_playback.h"
#include "game/shooter/player_controller.h"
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

  // The player at the origin, its gun at head height (1.6), and its bullet (speed 20, recorded, with a
  // trail and a light that the kill-cam switches on again). Fired with player->StartGameShootBullet().
  struct Shooter {
    Torvex::PlayerController* player = nullptr;
    engine::GameObject* bullet = nullptr;
    engine::TrailRenderer* trail = nullptr;
    engine::Light* light = nullptr;
  };
  Shooter AddPlayerWithBullet() {
    Shooter out;
    engine::World::Batch batch(*world);
    engine::GameObject& playerObject = world->CreateObject("Player");
    engine::GameObject& gunPoint = world->CreateObject("GunPoint", &playerObject);
    gunPoint.transform().SetLocalPosition({0, 1.6f, 0});

    out.bullet = &world->CreateObject("Bullet");
    out.bullet->SetTag("Bullet");
    out.bullet->SetActive(false);
    out.bullet->AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& sphere = out.bullet->AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.15f);
    sphere.SetTrigger(true);
    out.bullet->AddComponent<engine::ReplayObject>();
    auto& bullet = out.bullet->AddComponent<Torvex::BulletController>();
    bullet.speed = 20;
    bullet.pushForce = 60;
    bullet.audioSource = &out.bullet->AddComponent<engine::AudioSource>();
    bullet.slowMoImpact = Clip("audio/slowmo_impact.wav");
    bullet.replayImpact = Clip("audio/replay_impact.wav");
    engine::GameObject& trails = world->CreateObject("Trails", out.bullet);
    out.trail = &world->CreateObject("Trail", &trails).AddComponent<engine::TrailRenderer>();
    bullet.trailSkinParent = &trails;
    out.light = &world->CreateObject("Glow", out.bullet).AddComponent<engine::Light>();
    out.light->SetEnabled(false);

    out.player = &playerObject.AddComponent<Torvex::PlayerController>();
    out.player->gunPoint = &gunPoint;
    out.player->bullet = out.bullet;
    out.player->audioSource = &playerObject.AddComponent<engine::AudioSource>();
    out.player->slowMoFire = Clip("audio/slowmo_fire.wav");
    out.player->replayFire = Clip("audio/replay_fire.wav");
    return out;
  }

  int Sounds(const std::string& clip) const {
    int n = 0;
    for (const auto& r : trace.Of("sound")) n += r.fields.at("clip") == clip ? 1 : 0;
    return n;
  }

  Torvex::BulletControllerPlayBack* replayed = nullptr;
};

}  // namespace kill_cam_test
