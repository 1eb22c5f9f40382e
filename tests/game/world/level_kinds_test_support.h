#pragma once
// The shooter's small level with the world's types and the level kinds registered, and enemies built
// like the enemy template (a body point that stands for them in the enemy list).
#include <string>
#include <vector>

#include "engine/media/media_types.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/ui_types.h"
#include "game/world/enemy_controller.h"
#include "game/world/kill_cam_types.h"
#include "game/world/level_kinds_types.h"
#include "tests/game/shooter/shooter_test_support.h"
#include "tests/game/world/world_test_support.h"

namespace level_kinds_test {

class LevelKindsTest : public shooter_test::ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    Torvex::RegisterWorldTypes();
    Torvex::RegisterKillCamTypes();
    Torvex::RegisterLevelKindsTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterMediaTypes();
    engine::RegisterUiTypes();
    engine::PhysicsWorld::Of(*world).SetGravity({0, 0, 0});
    auto& body = bulletObject->AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    auto& sphere = bulletObject->AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.05f);
    sphere.SetTrigger(true);
  }
  void TearDown() override {
    Torvex::MissionManager::instance = nullptr;
    ShooterTest::TearDown();
  }

  Torvex::EnemyController& AddEnemy(const std::string& name, engine::Vec3 position,
                                    const std::function<void(Torvex::EnemyController&)>& configure = {}) {
    return world_test::BuildCharacter<Torvex::EnemyController>(
        *world, characters, name, position, [&](Torvex::EnemyController& e, world_test::Character& parts) {
          e.bodyPoint = parts.hips;
          if (configure) configure(e);
        });
  }

  world_test::RecordingMissions& AddMissions() {
    auto& missions = world->CreateObject("MissionManager").AddComponent<world_test::RecordingMissions>();
    Torvex::MissionManager::instance = &missions;
    return missions;
  }

  // A box tagged "DestroyBullet" across the bullet's path at `z`.
  engine::GameObject& Obstacle(float z) {
    engine::GameObject& wall = world->CreateObject("Wall");
    wall.SetTag("DestroyBullet");
    wall.transform().SetPosition({0, 1.5f, z});
    wall.AddComponent<engine::BoxCollider>().SetSize({4, 4, 0.4f});
    return wall;
  }

  std::vector<world_test::Character> characters;
};

}  // namespace level_kinds_test
