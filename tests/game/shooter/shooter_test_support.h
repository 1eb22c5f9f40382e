#pragma once
// A small level for the shooter tests: the level manager, the player with its gun point and the
// hidden bullet, and the camera, built in code. Targets that can die record their deaths.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/trail_renderer.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/camera_controller.h"
#include "game/shooter/player_controller.h"
#include "game/world/i_can_die.h"
#include "tests/game/flow/level_test_support.h"

namespace shooter_test {

// The arguments of one Die call, kept so a test can check the direction and force of the hit.
struct Death {
  engine::Vec3 dir;
  float magnitude;
};

// An enemy or civilian as the bullet sees it.
class Target : public engine::Component, public Torvex::ICanDie {
 public:
  std::vector<Death> deaths;
  bool dead = false;
  // Later calls are recorded too instead of being ignored once dead, so a target killed twice
  // shows two entries.
  void Die(engine::Vec3 dir, float magnitude) override {
    deaths.push_back({dir, magnitude});
    dead = true;
  }
  bool IsDead() const override { return dead; }
};

// The clip is silent: 800 zero samples at 8000 a second, a tenth of a second long. Tests recognise
// it by name.
inline std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
  return std::make_shared<engine::AudioClip>(name, 8000, 1, std::vector<float>(800, 0.0f));
}

class ShooterTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    lm = &AddLevelManager();

    engine::GameObject& playerObject = world->CreateObject("Player");
    playerObject.transform().SetPosition({0, 0, 0});
    engine::GameObject& gunPoint = world->CreateObject("GunPoint", &playerObject);
    gunPoint.transform().SetLocalPosition({0, 1.5f, 0.5f});

    bulletObject = &world->CreateObject("Bullet");
    bulletObject->SetTag("Bullet");
    // Hidden before the controller is added, so that its start-up waits for the shot. An active
    // bullet would start in the frame at the end of this set-up and slow the world before anyone
    // fired.
    bulletObject->SetActive(false);
    bullet = &bulletObject->AddComponent<Torvex::BulletController>();
    bullet->speed = 40;
    bullet->audioSource = &bulletObject->AddComponent<engine::AudioSource>();
    bullet->slowMoImpact = Clip("audio/slowmo_impact.wav");
    bullet->replayImpact = Clip("audio/replay_impact.wav");
    bullet->obstacleImpact = Clip("audio/obstacle_impact.wav");
    bullet->bulletExplosionFX =
        level_test::MakeTemplate("effects/BulletExplosion", {{"name", "BulletExplosion"}});
    engine::GameObject& trails = world->CreateObject("Trails", bulletObject);
    trail = &world->CreateObject("Trail", &trails).AddComponent<engine::TrailRenderer>();
    bullet->trailSkinParent = &trails;

    player = &playerObject.AddComponent<Torvex::PlayerController>();
    player->gunPoint = &gunPoint;
    player->bullet = bulletObject;
    player->muzzleFlash = level_test::MakeTemplate("effects/MuzzleFlash", {{"name", "MuzzleFlash"}});
    player->audioSource = &playerObject.AddComponent<engine::AudioSource>();
    player->slowMoFire = Clip("audio/slowmo_fire.wav");
    player->replayFire = Clip("audio/replay_fire.wav");

    engine::GameObject& cameraObject = world->CreateObject("Camera");
    cameraObject.transform().SetPosition({0, 2, 0});
    camera = &cameraObject.AddComponent<Torvex::CameraController>();
    engine::GameObject& playbackPoint = world->CreateObject("PlaybackPoint");
    playbackPoint.transform().SetPosition({5, 3, 10});
    camera->playbackPoint = &playbackPoint;
    // The camera closes this fraction of its gap to the bullet per real second; the slow motion
    // tests compute their expected values from it.
    camera->speed = 0.5f;

    Frames(1);  // everything starts
  }

  // A test that needs slow motion must use this rather than the bare call, since the time scale
  // changes only in the frame that follows.
  void Fire() {
    player->StartGameShootBullet();
    Frames(1);  // the bullet's start-up
  }

  // The target gets no collider here; a test that wants physical hits has to add one. Without a
  // parent the object stands at the top level.
  Target& AddTarget(const std::string& name, const std::string& tag, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = world->CreateObject(name, parent);
    object.SetTag(tag);
    return object.AddComponent<Target>();
  }

  Torvex::LevelManager* lm = nullptr;
  Torvex::PlayerController* player = nullptr;
  Torvex::BulletController* bullet = nullptr;
  Torvex::CameraController* camera = nullptr;
  engine::GameObject* bulletObject = nullptr;
  engine::TrailRenderer* trail = nullptr;
};

}  // namespace shooter_test
