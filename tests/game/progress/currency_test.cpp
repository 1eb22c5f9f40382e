/*
 * Drives the coin accountant and its on-screen counter inside an engine world and checks kill
 * values, the counter's text frame by frame, and the stored balance. Level earnings gather in
 * coinsToAdd, while the balance itself sits behind SaveManager in the in-memory store that the
 * base fixture installs. Tests of a credit store the new balance first and then call AddCoins with
 * the old and new amounts, because the count ends on whatever is stored at that moment. The perk
 * source outlives a test, so it is cleared afterwards.
 */
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/progress/coin_perks.h"
#include "game/progress/currency_canvas.h"
#include "game/progress/currency_manager.h"
#include "game/progress/progress_types.h"
#include "game/progress/save_manager.h"
#include "progress_test_support.h"

namespace Torvex {
namespace {

constexpr double kFrame = 1.0 / 60.0;  // longer than the counter's 0.01 s step: one step per frame

// A level's coin objects: the accountant and the counter with its text.
class CurrencyTest : public progress_test::FreshStoreTest {
 protected:
  void SetUp() override {
    FreshStoreTest::SetUp();
    RegisterProgressTypes();
  }
  void TearDown() override {
    SetCoinPerkSource({});
    FreshStoreTest::TearDown();
  }

  CurrencyManager& AddManager(float coinsPerKill = 10, float headshotCoinMultiplier = 2) {
    auto& manager = world->CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
    manager.coinsPerKill = coinsPerKill;
    manager.headshotCoinMultiplier = headshotCoinMultiplier;
    return manager;
  }

  CurrencyCanvas& AddCanvas() {
    engine::World::Batch batch(*world);  // the display is bound before the counter wakes
    engine::GameObject& object = world->CreateObject("CurrencyCanvas");
    display = &object.AddComponent<engine::Text>();
    auto& canvas = object.AddComponent<CurrencyCanvas>();
    canvas.coinDisplay = display;
    return canvas;
  }

  // The counter's text after the start and after each frame, until it stops changing for a frame.
  std::vector<std::string> RunCounter(int maxFrames = 20) {
    // AddCoins already shows the first step, so this entry holds "108" rather than "100" when 40
    // coins are counted up from 100.
    std::vector<std::string> shown{display->text};
    // The loop runs all its frames instead of stopping at the first repeat, so a late change is
    // still caught; just the repeats at the end are trimmed.
    for (int i = 0; i < maxFrames; ++i) {
      world->Step(kFrame);
      shown.push_back(display->text);
    }
    while (shown.size() > 1 && shown[shown.size() - 1] == shown[shown.size() - 2]) shown.pop_back();
    return shown;
  }

  // display points into this world, so after a reset it dangles until AddCanvas binds it again.
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::Text* display = nullptr;
};

TEST_F(CurrencyTest, AKillIsWorthItsBaseTimesTheHeadShotFactor) {
  CurrencyManager& manager = AddManager(10, 2);
  EXPECT_FLOAT_EQ(manager.GetRecentAmount(false), 10.0f);
  EXPECT_FLOAT_EQ(manager.GetRecentAmount(true), 20.0f);
}

TEST_F(CurrencyTest, PerksAddToTheKillBeforeTheMultiplier) {
  CurrencyManager& manager = AddManager(10, 2);
  // The first number counts on head shots alone, the second on every kill, and the third raises
  // the sum by that share. The head-shot factor multiplies the base of 10 but not the added coins.
  SetCoinPerkSource([] { return std::optional<CoinPerks>(CoinPerks{3, 1, 0.2f}); });
  EXPECT_FLOAT_EQ(manager.GetRecentAmount(false), 13.2f);  // (10 + 1) × 1.2
  EXPECT_FLOAT_EQ(manager.GetRecentAmount(true), 28.8f);   // (10 × 2 + 3 + 1) × 1.2

  // A perk manager that is gone counts as no perk.
  SetCoinPerkSource([] { return std::optional<CoinPerks>(); });
  EXPECT_FLOAT_EQ(manager.GetRecentAmount(true), 20.0f);
}

TEST_F(CurrencyTest, KillsAddUpInTheLevelsEarningsWithoutTouchingTheBalance) {
  CurrencyManager& manager = AddManager(10, 2);
  SaveManager::SetCoins(100);
  // Created after SetCoins so that write is not recorded; an empty list then proves the kills
  // stored nothing.
  progress_test::PrefWriteRecorder recorder;
  manager.OnEnemyDeath(false);
  manager.OnEnemyDeath(true);
  manager.OnEnemyDeath(false);
  EXPECT_FLOAT_EQ(manager.coinsToAdd, 40.0f);
  EXPECT_EQ(SaveManager::Coins(), 100.0f);
  EXPECT_TRUE(recorder.writes.empty());
}

TEST_F(CurrencyTest, TheCounterCountsUpInFifthsOfTheLevelsEarnings) {
  struct Case {
    float target;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      // Crediting exactly the earnings: five steps, then the stored balance.
      {140, {"108", "116", "124", "132", "140"}},
      // A smaller credit overshoots for one step before the stored balance replaces it.
      {130, {"108", "116", "124", "132", "130"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    engine::Prefs::DeleteAll();
    // The old world goes first so that two managers or counters do not exist at once, which would
    // leave it unclear which one instance refers to.
    world.reset();
    world = std::make_unique<engine::World>();
    CurrencyManager& manager = AddManager();
    CurrencyCanvas& canvas = AddCanvas();
    // A fifth of 40 is 8, which gives 108, 116, 124 and so on from 100. In the second case the
    // count passes 130 at 132, and the next frame shows the stored 130.
    manager.coinsToAdd = 40;
    SaveManager::SetCoins(100);
    canvas.InitializeCoinDisplay();
    EXPECT_EQ(display->text, "100");

    SaveManager::SetCoins(c.target);
    manager.AddCoins(100, c.target);
    EXPECT_EQ(RunCounter(), c.shown);
  }
}

TEST_F(CurrencyTest, TheCountEndsOnTheBalanceStoredWhenItEnds) {
  CurrencyManager& manager = AddManager();
  AddCanvas();
  manager.coinsToAdd = 40;
  SaveManager::SetCoins(140);
  manager.AddCoins(100, 140);
  world->Step(kFrame);
  // Stored without a second AddCoins, so "1.5k" can come from nothing but a read of the store at
  // the end; the target passed in would have given "140".
  SaveManager::SetCoins(1500);  // a second credit lands while the first still counts
  EXPECT_EQ(RunCounter().back(), "1.5k");
}

TEST_F(CurrencyTest, WithNothingEarnedTheCounterShowsTheBalanceAtOnce) {
  CurrencyManager& manager = AddManager();
  AddCanvas();
  SaveManager::SetCoins(250);
  manager.AddCoins(100, 250);  // coinsToAdd is 0: a step of 0 would never arrive
  EXPECT_EQ(display->text, "250");
}

TEST_F(CurrencyTest, SpendingTheWholeBalanceSucceedsAndShowsZeroAtOnce) {
  CurrencyManager& manager = AddManager();
  AddCanvas();
  manager.coinsToAdd = 40;
  SaveManager::SetCoins(50);
  EXPECT_TRUE(manager.TakeCoins(50));
  EXPECT_EQ(SaveManager::Coins(), 0.0f);
  // No frame has run, so the text was set inside TakeCoins; the 40 earned coins do not start a
  // count here.
  EXPECT_EQ(display->text, "0");
}

TEST_F(CurrencyTest, SpendingMoreThanTheBalanceChangesNothing) {
  CurrencyManager& manager = AddManager();
  CurrencyCanvas& canvas = AddCanvas();
  SaveManager::SetCoins(50);
  canvas.InitializeCoinDisplay();
  progress_test::PrefWriteRecorder recorder;
  // Half a coin too much is the near miss. NaN compares false with everything, so a plain "amount
  // > balance" test would let it through.
  for (float amount :
       {50.5f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_FALSE(manager.TakeCoins(amount)) << amount;
  }
  EXPECT_EQ(SaveManager::Coins(), 50.0f);
  EXPECT_TRUE(recorder.writes.empty());
  world->Step(kFrame);
  EXPECT_EQ(display->text, "50");
}

// No canvas exists here, so both calls must work with CurrencyCanvas::instance absent.
TEST_F(CurrencyTest, CoinsMoveWithoutACounter) {
  CurrencyManager& manager = AddManager();
  SaveManager::SetCoins(80);
  manager.AddCoins(0, 80);
  EXPECT_TRUE(manager.TakeCoins(30));
  EXPECT_EQ(SaveManager::Coins(), 50.0f);
}

TEST_F(CurrencyTest, InstancesAreTheLiveObjectsAndReadAbsentOnceRemoved) {
  CurrencyManager& manager = AddManager();
  CurrencyCanvas& canvas = AddCanvas();
  EXPECT_EQ(CurrencyManager::instance.Get(), &manager);
  EXPECT_EQ(CurrencyCanvas::instance.Get(), &canvas);
  world->Destroy(manager.gameObject());
  world->Destroy(canvas.gameObject());
  // The handles are read after a frame has passed; what they give between Destroy and that step is
  // left open.
  world->Step(kFrame);
  EXPECT_EQ(CurrencyManager::instance.Get(), nullptr);
  EXPECT_EQ(CurrencyCanvas::instance.Get(), nullptr);
}

TEST_F(CurrencyTest, FieldsAndOperationsAreReachableByName) {
  CurrencyManager& manager = AddManager();
  CurrencyCanvas& canvas = AddCanvas();
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("CurrencyManager");
  ASSERT_NE(type, nullptr);
  engine::NullBindContext context;
  type->Bind(&manager, {{"coinsPerKill", 15}, {"headshotCoinMultiplier", 3}, {"rewardAdCoinMultiplier", 4}},
             context);
  // coinsToAdd can be inspected by name, as below, but content may not set it.
  EXPECT_THROW(type->Bind(&manager, {{"coinsToAdd", 5}}, context), engine::ContentError);

  engine::InvokeOperation(manager, "OnEnemyDeath", true);
  // A null argument counts as false, a body kill worth 15.
  engine::InvokeOperation(manager, "OnEnemyDeath", nullptr);
  EXPECT_EQ(engine::InspectComponent(manager, "coinsToAdd"), 60.0);  // 15 × 3 + 15
  EXPECT_EQ(engine::InspectComponent(manager, "rewardAdCoinMultiplier"), 4.0);

  SaveManager::SetCoins(100);
  engine::InvokeOperation(manager, "TakeCoins", 40);
  EXPECT_EQ(SaveManager::Coins(), 60.0f);
  EXPECT_EQ(engine::InspectComponent(canvas, "coinDisplay"), "60");
  EXPECT_THROW(engine::InvokeOperation(manager, "TakeCoins", "forty"), engine::ContentError);
  EXPECT_THROW(engine::InvokeOperation(manager, "AddCoins", nlohmann::json::array({1})),
               engine::ContentError);
  for (const char* operation : {"GetRecentAmount", "AddCoins"})
    EXPECT_TRUE(engine::HasOperation(manager, operation));
  EXPECT_TRUE(engine::HasOperation(canvas, "InitializeCoinDisplay"));
  EXPECT_TRUE(engine::HasOperation(canvas, "UpdateCoinDisplay"));
}

}  // namespace
}  // namespace Torvex
