// VIP levels: the wanted enemy comes in only once bought, counts as an enemy of the level and adds his
// bonus to its coins; the purchase lasts until the level is won.
#include "game/world/vip_level.h"
#include "game/world/level_kinds_types.h"
#include "tests/game/world/enemy_test_support.h"

namespace {

using Torvex::SaveManager;

class VIPLevelTest : public world_test::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Torvex::RegisterLevelKindsTypes();
  }
  // The level's VIP manager with its poster screen and a wanted enemy, inactive, worth `bonus`.
  void AddVIP(float bonus) {
    auto& wanted = AddEnemy("Wanted", {0, 0, 12});
    wantedObject = &wanted.gameObject();
    engine::GameObject& marker = world->CreateObject("Wanted", wantedObject);
    auto& handler = marker.AddComponent<Torvex::VIPEnemyHandler>();
    handler.coinsToAdd = bonus;
    handler.modelToShow = &world->CreateObject("Hat", &marker);
    handler.modelToShow->SetActive(false);
    wantedObject->SetActive(false);
    vip = &world->CreateObject("VIPLevelManager").AddComponent<Torvex::VIPLevelManager>();
    vip->wantedEnemy = wantedObject;
    vip->vipCanvas = level_test::MakeTemplate(
        "screens/VIPCanvas",
        {{"name", "VIPCanvas"},
         {"components", {{{"type", "VIPCanvas"}, {"wantedPoster", {{"ref", "WantedPoster"}}}}}},
         {"children", {{{"name", "WantedPoster"}}}}});
    Frames(1);
  }
  engine::GameObject* Poster() const { return world->Find<Torvex::VIPCanvas>()->wantedPoster.Get(); }

  Torvex::VIPLevelManager* vip = nullptr;
  engine::GameObject* wantedObject = nullptr;
};

TEST_F(VIPLevelTest, TheWantedEnemyComesInOnlyOnceBoughtAndPaysHisBonus) {
  AddEnemy("Enemy", {3, 0, 12});
  AddVIP(100);
  Frames(1);
  EXPECT_EQ(lm->totalEnemies, 1);
  EXPECT_TRUE(Poster()->activeSelf());

  world->Find<Torvex::VIPCanvas>()->ActivateVIP();  // no ad manager: granted at once
  Frames(1);
  EXPECT_EQ(SaveManager::PlayingVIP(), 1);
  EXPECT_TRUE(wantedObject->activeSelf());
  EXPECT_FALSE(Poster()->activeSelf());
  EXPECT_EQ(lm->totalEnemies, 2) << "he is an enemy of the level like the others";

  wantedObject->GetComponent<Torvex::EnemyController>()->Die({0, 0, 1}, 1);
  EXPECT_FLOAT_EQ(currency->coinsToAdd, 10 + 100);
  EXPECT_FALSE(lm->won) << "the other enemy still stands";
}

TEST_F(VIPLevelTest, ABoughtVIPComesBackWithoutThePosterAndEndsWithTheWin) {
  SaveManager::SetPlayingVIP(1);  // bought before the level was lost (or the game was quit)
  AddVIP(50);
  Frames(1);
  EXPECT_TRUE(wantedObject->activeSelf());
  EXPECT_FALSE(Poster()->activeSelf());
  wantedObject->GetComponent<Torvex::EnemyController>()->Die({0, 0, 1}, 1);
  ASSERT_TRUE(StepUntil([&] { return trace.Count("event", "onWin") == 1; }, 3));
  EXPECT_EQ(SaveManager::PlayingVIP(), 0);
}

}  // namespace
