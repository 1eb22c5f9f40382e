// The player's real bullet flying through enemies: a head hit is a head shot with its popup and
// coins, a body hit kills without a popup, and the last death wins the level.
#include "engine/media/media_types.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "game/world/enemy_controller.h"
#include "tests/game/shooter/shooter_test_support.h"
#include "tests/game/world/world_test_support.h"

namespace {

using Torvex::EnemyController;

class BulletHitsTest : public shooter_test::ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    Torvex::RegisterWorldTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterMediaTypes();
    engine::RegisterUiTypes();
    engine::PhysicsWorld::Of(*world).SetGravity({0, 0, 0});
    currency = &world->CreateObject("CurrencyManager").AddComponent<Torvex::CurrencyManager>();
    currency->coinsPerKill = 10;
    currency->headshotCoinMultiplier = 2;
    auto& body = bulletObject->AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    auto& sphere = bulletObject->AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.05f);
    sphere.SetTrigger(true);
  }

  // An enemy whose feet stand at `height`: the bullet flies level at 1.5.
  EnemyController& AddEnemy(float height) {
    return world_test::BuildCharacter<EnemyController>(
        *world, characters, "Enemy", {0, height, 10}, [&](EnemyController& e, world_test::Character& parts) {
          e.headshotTextPrefab = level_test::MakeTemplate(
              "effects/KillPopup", {{"name", "KillPopup"},
                                    {"children",
                                     {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}},
                                      {{"name", "Coins"}, {"components", {{{"type", "Text"}}}}}}}});
          e.headshotTextSpawnPoint = parts.head;
          e.bodyPoint = parts.hips;
        });
  }

  engine::GameObject* Popup() const {
    for (engine::GameObject* root : world->Roots()) {
      if (root->name() == "KillPopup" && root->activeSelf()) return root;  // not a prepared copy
    }
    return nullptr;
  }

  Torvex::CurrencyManager* currency = nullptr;
  std::vector<world_test::Character> characters;
};

TEST_F(BulletHitsTest, AHeadHitIsAHeadShotWithItsPopupAndCoins) {
  EnemyController& enemy = AddEnemy(-0.1f);  // the head at 1.5, the body below the bullet
  Frames(1);
  Fire();
  ASSERT_TRUE(StepUntil([&] { return enemy.IsDead(); }, 3));
  EXPECT_TRUE(enemy.HeadShotted());
  EXPECT_EQ(lm->headShots, 1);
  engine::GameObject* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Child(0)->GetComponent<engine::Text>()->text, "HEADSHOT!");
  EXPECT_EQ(popup->Child(1)->GetComponent<engine::Text>()->text, "+20");
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 20);
  ASSERT_TRUE(StepUntil([&] { return lm->won; }, 1));
  EXPECT_EQ(trace.Count("event", "onAllKill"), 1);
}

TEST_F(BulletHitsTest, ABodyHitKillsWithoutAPopup) {
  EnemyController& enemy = AddEnemy(0.5f);  // the body at 1.5, the head above the bullet
  Frames(1);
  Fire();
  ASSERT_TRUE(StepUntil([&] { return enemy.IsDead(); }, 3));
  EXPECT_FALSE(enemy.HeadShotted());
  EXPECT_EQ(lm->headShots, 0);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 10);
  // Pushed along the bullet's horizontal heading.
  EXPECT_GT(characters[0].hipsRb->velocity().z, 0);
  ASSERT_TRUE(StepUntil([&] { return lm->won; }, 1));
}

}  // namespace
