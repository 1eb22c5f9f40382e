// The autopilot plays a small level through the real input path: it taps the tap-to-shoot control,
// then drags so the bullet's own steering carries it through the enemies, around a civilian and a
// wall, and it stops once the level has ended.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "game/devtools/autopilot.h"
#include "game/shooter/bullet_controller.h"
#include "game/shooter/player_controller.h"
#include "game/world/civilian_controller.h"
#include "game/world/enemy_controller.h"
#include "game/world/movement.h"
#include "game/world/pathing.h"
#include "game/world/ragdoll_controller.h"
#include "game/world/world_types.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using level_test::LevelTest;
using Torvex::BulletAutopilot;
using Torvex::LevelManager;

// Every test starts from a world with the event system, the physics module, a level manager and a
// shooter whose bullet is still hidden. Tests add characters and walls, then let Play run the
// autopilot against the stepped world and judge it by who died and whether the level was won or
// lost.
class AutopilotTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::RegisterPhysicsTypes();
    engine::RegisterUiTypes();
    Torvex::RegisterWorldTypes();
    world->AddModule(std::make_unique<engine::EventSystem>());
    world->AddModule(std::make_unique<engine::PhysicsWorld>(*world));
    lm = &AddLevelManager();
    BuildShooter();
  }

  // The bullet is kinematic and free of gravity, so its flight comes from BulletController alone,
  // and its trigger sphere reports hits without pushing anything. The gun point sits at x 0.3,
  // which is why tests place a character at x 0.3 to have it straight ahead of the muzzle.
  void BuildShooter() {
    player = &world->CreateObject("Player");
    auto& gunPoint = world->CreateObject("GunPoint", player);
    gunPoint.transform().SetPosition({0.3f, 1.4f, 0.75f});
    auto& bullet = world->CreateObject("Bullet");
    bullet.SetTag("Bullet");
    bullet.SetActive(false);
    auto& body = bullet.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& sphere = bullet.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.15f);
    sphere.SetTrigger(true);
    auto& flight = bullet.AddComponent<Torvex::BulletController>();
    flight.speed = 20;
    flight.xRotateSpeed = 40;
    flight.yRotateSpeed = 40;
    auto& shooter = player->AddComponent<Torvex::PlayerController>();
    shooter.gunPoint = &gunPoint;
    shooter.bullet = &bullet;
  }

  // The full-screen tap-to-shoot button, calling the shooter as content would; it goes away once
  // used, as the overlay does.
  engine::Button& AddTapControl() {
    auto& canvas = world->CreateObject("TapToShoot");
    canvas.AddComponent<engine::Canvas>();
    auto& rect = canvas.AddComponent<engine::RectTransform>();
    // Anchors from corner to corner with a zero sizeDelta stretch the rect over the full area, so
    // a tap anywhere lands on the button.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    auto& button = canvas.AddComponent<engine::Button>();
    button.onClick.calls.push_back({player, "", "StartGameShootBullet", nullptr});
    button.onClick.calls.push_back({&canvas, "", "SetActive", false});
    return button;
  }

  template <typename Controller>
  engine::GameObject& AddCharacter(const char* name, engine::Vec3 position) {
    auto& object = world->CreateObject(name);
    object.SetActive(false);  // woken once set up, as content is
    // Civilians get this tag too; only the Controller type tells the two kinds apart.
    object.SetTag("Enemy");
    object.transform().SetPosition(position);
    auto& capsule = object.AddComponent<engine::CapsuleCollider>();
    // Half of the 1.4 height, so the capsule stands on the given position: placed at y 0, it
    // reaches from y 0 to y 1.4.
    capsule.SetCenter({0, 0.7f, 0});
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.4f);
    object.AddComponent<Torvex::RagdollController>().manualSetup = true;
    object.AddComponent<Torvex::Pathing>();
    object.AddComponent<Torvex::Movement>();
    object.AddComponent<Controller>();
    object.SetActive(true);
    return object;
  }
  Torvex::EnemyController& AddEnemy(engine::Vec3 position) {
    return *AddCharacter<Torvex::EnemyController>("Enemy", position).GetComponent<Torvex::EnemyController>();
  }

  // The center is the middle of the box, not its foot, so a wall 3 high needs y 1.5 to stand on
  // the ground.
  void AddWall(engine::Vec3 center, engine::Vec3 size) {
    auto& wall = world->CreateObject("Wall");
    wall.SetTag("DestroyBullet");
    wall.transform().SetPosition(center);
    wall.AddComponent<engine::BoxCollider>().SetSize(size);
  }

  // Lets the autopilot play until it has nothing left to do; the frames it played.
  int Play(double maxRealSeconds = 20) {
    BulletAutopilot pilot;
    const int limit = static_cast<int>(maxRealSeconds / level_test::kFrame);
    for (int frame = 0; frame < limit; ++frame) {
      // Drive comes before Step so that the input it feeds is there for the frame about to run. A
      // return equal to the limit means the time ran out; the tests ignore the count and check the
      // outcome instead.
      if (!pilot.Drive(*world, *input, static_cast<float>(level_test::kFrame))) return frame;
      world->Step(level_test::kFrame);
    }
    return limit;
  }

  LevelManager* lm = nullptr;
  engine::GameObject* player = nullptr;
};

// The enemies stand on opposite sides, at x -4 and then x 5, so a single bullet has to swing left
// and back right. One recorded shot proves that both kills came from the same flight.
TEST_F(AutopilotTest, TapsTheControlThenSteersThroughEveryEnemy) {
  int clicks = 0;
  auto& tap = AddTapControl();
  auto clicked = tap.onClick.Attach([&] { ++clicks; });
  auto& left = AddEnemy({-4, 0, 12});
  auto& right = AddEnemy({5, 0, 20});

  Play();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(left.IsDead());
  EXPECT_TRUE(right.IsDead());
  EXPECT_TRUE(lm->won);
  EXPECT_FALSE(lm->lost);
  EXPECT_EQ(trace.Count("event", "onBulletShot"), 1);
}

TEST_F(AutopilotTest, FiresThroughTheShootersOperationWhenNoControlIsShown) {
  auto& enemy = AddEnemy({0.3f, 0, 12});
  Play();
  EXPECT_TRUE(enemy.IsDead());
  EXPECT_TRUE(lm->won);
}

TEST_F(AutopilotTest, BendsAroundACivilianAndAWallInTheLineOfFire) {
  AddTapControl();
  auto& civilian = AddCharacter<Torvex::CivilianController>("Civilian", {0.3f, 0, 8});
  auto& behind = AddEnemy({0.3f, 0, 16});
  AddWall({-3, 1.5f, 14}, {3, 3, 0.4f});
  auto& walled = AddEnemy({-3, 0, 17});

  Play();
  EXPECT_FALSE(civilian.GetComponent<Torvex::CivilianController>()->IsDead());
  EXPECT_TRUE(behind.IsDead());
  EXPECT_TRUE(walled.IsDead());
  EXPECT_TRUE(lm->won);
  EXPECT_FALSE(lm->lost);
}

// The two frames let the enemy and level start before the loss. The very first Drive must then
// refuse, and no shot may be recorded.
TEST_F(AutopilotTest, StopsOnceTheLevelIsLost) {
  AddEnemy({0.3f, 0, 30});
  Frames(2);
  lm->LoseGame();
  BulletAutopilot pilot;
  EXPECT_FALSE(pilot.Drive(*world, *input, static_cast<float>(level_test::kFrame)));
  EXPECT_EQ(trace.Count("event", "onBulletShot"), 0);
}

}  // namespace
