// The enemy registry and the win check: counts, the end-of-frame check, and a loss in the frame of the
// last kill.
#include <functional>

#include "engine/core/reflect.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using level_test::LevelTest;
using Torvex::LevelManager;

// Runs `action` in its Update of the next frame, once: something happening during play.
class Hook : public engine::Component {
 public:
  std::function<void()> action;

 protected:
  // The action is moved out and the member emptied before the call. A moved-from std::function has
  // no specified content, so without the reset the next Update could run it again; emptying it
  // first also lets the action set a new one.
  void Update() override {
    if (!action) return;
    auto run = std::move(action);
    action = nullptr;
    run();
  }
};

// Works on a level manager that has already had one frame to start. Tests either call the registry
// directly or use DuringNextFrame to act in the middle of a frame, which matters because the win
// is decided only when the frame ends.
class EnemyRegistryTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    lm = &AddLevelManager();
    Frames(1);
  }
  // The action has run by the time this returns, so callers can capture their locals by reference.
  void DuringNextFrame(std::function<void()> action) {
    world->CreateObject("Hook").AddComponent<Hook>().action = std::move(action);
    Frames(1);
  }
  LevelManager* lm = nullptr;
};

// Each registration sets the living count to the new total instead of adding one. After three
// registrations and one death the count is 2; the fourth registration makes the total 4 and the
// living count 4, not 3.
TEST_F(EnemyRegistryTest, RegistrationAfterADeathCountsTheDeadAsAliveAgain) {
  auto& a = world->CreateObject("A");
  auto& b = world->CreateObject("B");
  lm->AddEnemy(&a);
  lm->AddEnemy(&b);
  lm->AddEnemy(nullptr);  // a shooter's shot: counted, not listed
  EXPECT_EQ(lm->totalEnemies, 3);
  EXPECT_EQ(lm->currentEnemies, 3);
  ASSERT_EQ(lm->enemies.size(), 2u);

  lm->OnEnemyDeath(&a);
  EXPECT_EQ(lm->currentEnemies, 2);
  ASSERT_EQ(lm->enemies.size(), 1u);
  EXPECT_EQ(lm->enemies[0].Get(), &b);

  lm->AddEnemy(nullptr);
  EXPECT_EQ(lm->totalEnemies, 4);
  EXPECT_EQ(lm->currentEnemies, 4);
}

// Three registrations less two deaths leave 1, though neither death matches a list entry, so the
// listed object stays.
TEST_F(EnemyRegistryTest, DeathsOfUnlistedOrNoObjectsLowerOnlyTheCount) {
  auto& listed = world->CreateObject("Listed");
  auto& stranger = world->CreateObject("Stranger");
  lm->AddEnemy(&listed);
  lm->AddEnemy(nullptr);
  lm->AddEnemy(nullptr);

  lm->OnEnemyDeath(&stranger);
  lm->OnEnemyDeath(nullptr);
  EXPECT_EQ(lm->currentEnemies, 1);
  EXPECT_EQ(lm->enemies.size(), 1u);
  EXPECT_EQ(lm->totalEnemies, 3);
}

TEST_F(EnemyRegistryTest, TheLastDeathWinsAtTheEndOfItsFrame) {
  lm->AddEnemy(nullptr);
  DuringNextFrame([&] {
    lm->OnEnemyDeath(nullptr);
    EXPECT_FALSE(lm->won);  // not before the frame has ended
  });
  EXPECT_TRUE(lm->won);
  EXPECT_EQ(trace.Count("event", "onAllKill"), 1);
}

// The loss comes after the kill but before the end-of-frame check, and it still wins out. The
// three seconds leave time for a delayed win screen to show itself if one had been started.
TEST_F(EnemyRegistryTest, ALossInTheFrameOfTheLastKillTakesPrecedence) {
  lm->AddEnemy(nullptr);
  DuringNextFrame([&] {
    lm->OnEnemyDeath(nullptr);
    lm->LoseGame();
  });
  RealSeconds(3);
  EXPECT_FALSE(lm->won);
  EXPECT_TRUE(lm->lost);
  EXPECT_EQ(trace.Count("event", "onAllKill"), 0);
  EXPECT_EQ(trace.Count("spawn", "screens/LoseCanvas"), 1);
  EXPECT_EQ(trace.Count("spawn", "screens/WinCanvas"), 0);
}

// A count of zero is not enough: nothing died, so no check was asked for. JustWinGame does not
// depend on the count.
TEST_F(EnemyRegistryTest, ALevelWithNothingRegisteredIsNeverWonByTheCount) {
  RealSeconds(2);
  EXPECT_FALSE(lm->won);
  lm->JustWinGame();
  Frames(1);
  EXPECT_TRUE(lm->won);
}

// The kills bring the count to 0 and then -1, and JustWinGame asks a third time, yet each effect
// of a win may appear only once. Five seconds cover the steps that follow later.
TEST_F(EnemyRegistryTest, TwoChecksInOneFrameBeginOneWin) {
  lm->AddEnemy(nullptr);
  DuringNextFrame([&] {
    lm->OnEnemyDeath(nullptr);  // 0
    lm->OnEnemyDeath(nullptr);  // -1: another check
    lm->JustWinGame();
  });
  RealSeconds(5);
  EXPECT_EQ(trace.Count("event", "onAllKill"), 1);
  EXPECT_EQ(trace.Count("event", "onPlayBack"), 1);
  EXPECT_EQ(trace.Count("analytics", "fb_mobile_level_achieved"), 1);
  EXPECT_EQ(trace.Count("spawn", "screens/WinCanvas"), 1);
}

// Operations called by name take an object path or null. A path that finds nothing throws instead
// of counting as a null registration.
TEST_F(EnemyRegistryTest, RegistryOperationsAreBindable) {
  auto& enemy = world->CreateObject("Enemies");
  world->CreateObject("Enemy3", &enemy);
  engine::InvokeOperation(*lm, "AddEnemy", "Enemies/Enemy3");
  engine::InvokeOperation(*lm, "AddEnemy", nullptr);
  EXPECT_EQ(engine::InspectComponent(*lm, "totalEnemies"), 2);
  EXPECT_EQ(engine::InspectComponent(*lm, "enemies"), nlohmann::json::array({true}));
  engine::InvokeOperation(*lm, "OnEnemyDeath", "Enemies/Enemy3");
  EXPECT_EQ(engine::InspectComponent(*lm, "currentEnemies"), 1);
  EXPECT_TRUE(lm->enemies.empty());
  EXPECT_THROW(engine::InvokeOperation(*lm, "AddEnemy", "Nobody"), engine::ContentError);

  engine::InvokeOperation(*lm, "LoseGame", nullptr);
  EXPECT_EQ(engine::InspectComponent(*lm, "lost"), true);
}

}  // namespace
