// A claim pays its reward exactly once: one store transaction for the coins and the slot, nothing
// for a second tap, nothing lost or paid twice when the process dies in the middle.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "game/missions/mission_slot.h"
#include "game/progress/currency_manager.h"
#include "tests/game/missions/missions_test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

using missions_test::Type;
using Torvex::SaveManager;

// Claims a finished mission's reward through the manager and through the screen's row, and checks
// the coins, the slot's position and the stored progress after each attempt. The fixture builds
// the common start: a manager with only slot 0 claimable and, where a test wants it, a row of the
// screen wired by hand. One claim pays 250 onto 40, so 290 coins means paid once and 540 would
// mean paid twice. The last test repeats the claim in a forked child that dies inside the store
// transaction, then reopens the same file in the parent.
class MissionClaim : public missions_test::MissionsTest {
 protected:
  // Nine missions; slot 0's first one (3 wins, 250 coins) complete, with 40 coins in the purse.
  Torvex::MissionManager& CompleteFirstSlot() {
    auto& manager = AddManager({{Type::LevelComplete, 3, 250},
                                {Type::KillEnemy, 10},
                                {Type::UseGG, 1},
                                {Type::Headshot, 3, 150},
                                {Type::KillEnemy, 20},
                                {Type::UseGG, 2},
                                {Type::KillBoss, 1},
                                {Type::KillEnemy, 30},
                                {Type::UseGG, 3}});
    SaveManager::SetCoins(40);
    // Against the first three targets of 3, 10 and 1, only slot 0 is complete. Its next mission is
    // number 3 of the list, since a slot steps by three.
    SaveManager::SetMissionProgresses({3, 4, 0});
    return manager;
  }

  // A mission row as the screen's template lays it out.
  Torvex::MissionSlot& AddSlot(int slotNum) {
    // The batch stays open until the function returns, so the row's fields are all set while it is
    // in force.
    engine::World::Batch batch(*world);
    auto& root = world->CreateObject("Slot" + std::to_string(slotNum));
    auto& slot = root.AddComponent<Torvex::MissionSlot>();
    slot.slotNum = slotNum;
    slot.inProgressContent = &world->CreateObject("InProgress", &root);
    slot.completeContent = &world->CreateObject("Complete", &root);
    slot.claimButton = &world->CreateObject("ClaimButton", slot.completeContent.Get());
    slot.checkVisual = &world->CreateObject("Check", slot.completeContent.Get());
    slot.progressTitle = &slot.inProgressContent->AddComponent<engine::Text>();
    slot.progressAmountDisplay =
        &world->CreateObject("Amount", slot.inProgressContent.Get()).AddComponent<engine::Text>();
    slot.completeTitle = &slot.completeContent->AddComponent<engine::Text>();
    return slot;
  }
};

TEST_F(MissionClaim, OneClaimPaysOnceAndMovesTheSlotOnInOneTransaction) {
  auto& manager = CompleteFirstSlot();
  auto& currency = world->CreateObject("CurrencyManager").AddComponent<Torvex::CurrencyManager>();
  // The fixture's own SetCoins also writes "Coins"; without this clear the counts and the key list
  // below would include the setup.
  trace.records.clear();
  ASSERT_TRUE(manager.ClaimReward(0));
  EXPECT_FALSE(manager.ClaimReward(0)) << "the slot now shows a mission at progress 0: nothing to pay";
  EXPECT_FALSE(manager.ClaimReward(1)) << "an unfinished mission pays nothing";

  EXPECT_EQ(SaveManager::Coins(), 290.0f);
  EXPECT_EQ(currency.coinsToAdd, 0.0f) << "paid at once, not again by the win screen";
  EXPECT_EQ(Positions(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(SaveManager::MissionProgresses(), (std::vector<int>{0, 4, 0}));
  EXPECT_EQ(trace.Count("analytics", "mission_claimed"), 1);
  EXPECT_EQ(trace.Count("pref", "Coins"), 1);

  // The claim's writes reach the store (and the trace) together, in one frame, nothing between them.
  std::vector<std::string> keys;
  for (const auto& r : trace.Of("pref")) keys.push_back(r.fields.at("key"));
  // The list is exact, so a write by either refused claim would show up as an extra key. Coins
  // come first and the new position last, which is the gap the killed-process test below aims at.
  EXPECT_EQ(keys, (std::vector<std::string>{"Coins", "MissionClaimStatus1", "MissionClaimStatus2",
                                            "MissionClaimStatus3", "MissionProgress1", "MissionProgress2",
                                            "MissionProgress3", "Mission1"}));
}

TEST_F(MissionClaim, ADoubleTapOnTheClaimButtonPaysOnceAndTheRowShowsTheNextMission) {
  auto& manager = CompleteFirstSlot();
  Torvex::MissionSlot& slot = AddSlot(0);
  slot.SetDisplay(manager.CurrentMission(0));
  EXPECT_TRUE(slot.completeContent->activeSelf());
  EXPECT_TRUE(slot.claimButton->activeSelf());

  slot.ClaimReward();
  // The manager has already moved the slot on to a mission at progress 0, so a second payment has
  // nothing to draw on even though the row still shows the old mission.
  slot.ClaimReward();  // the second finger of a double tap, in the same frame
  EXPECT_TRUE(slot.checkVisual->activeSelf());
  EXPECT_FALSE(slot.claimButton->activeSelf());
  Frames(2);
  slot.ClaimReward();  // and again while the check shows
  EXPECT_EQ(SaveManager::Coins(), 290.0f);

  // The row holds the check for kNextMissionDelay before it shows the next mission; the extra 0.05
  // seconds carries the test past that point.
  RealSeconds(Torvex::MissionSlot::kNextMissionDelay + 0.05);
  EXPECT_FALSE(slot.claiming);
  EXPECT_EQ(slot.missionRef, manager.missionList->missions[3]);
  EXPECT_TRUE(slot.inProgressContent->activeSelf());
  EXPECT_FALSE(slot.completeContent->activeSelf());
  EXPECT_EQ(slot.progressAmountDisplay->text, "0/3");
  EXPECT_EQ(slot.progressTitle->text, "mission 3");
  // The row is live again here, so this tap is refused because 0 of 3 is unfinished, not because a
  // claim is still running.
  slot.ClaimReward();
  EXPECT_EQ(SaveManager::Coins(), 290.0f);
  EXPECT_EQ(trace.Count("analytics", "mission_claimed"), 1);
}

TEST_F(MissionClaim, AClaimedSlotKeepsItsCheckWhenTheStoreSaysSo) {
  auto& manager = CompleteFirstSlot();
  // Progress stays at 3 of 3, so the mission still counts as complete; the stored status alone
  // makes the row show the check in place of the button.
  SaveManager::SetMissionClaimStatus({1, 0, 0});
  Torvex::MissionSlot& slot = AddSlot(0);
  slot.SetDisplay(manager.CurrentMission(0));
  EXPECT_FALSE(slot.claimButton->activeSelf());
  EXPECT_TRUE(slot.checkVisual->activeSelf());
}

// The store the killed child writes through: the real file, and a kill right after the coins.
class KilledAfterCoins final : public engine::PrefsStore {
 public:
  explicit KilledAfterCoins(std::unique_ptr<engine::PrefsStore> inner) : inner_(std::move(inner)) {}
  std::optional<std::int32_t> GetInt(std::string_view key) override { return inner_->GetInt(key); }
  std::optional<float> GetFloat(std::string_view key) override { return inner_->GetFloat(key); }
  std::optional<std::string> GetText(std::string_view key) override { return inner_->GetText(key); }
  bool SetInt(std::string_view key, std::int32_t value) override { return inner_->SetInt(key, value); }
  bool SetFloat(std::string_view key, float value) override {
    const bool stored = inner_->SetFloat(key, value);
    // The write goes to the inner store first, so the process dies with the new coins written but
    // not committed. SIGKILL can't be caught: no destructor, rollback or commit runs afterwards.
    if (key == "Coins") kill(getpid(), SIGKILL);
    return stored;
  }
  bool SetText(std::string_view key, std::string_view value) override { return inner_->SetText(key, value); }
  bool HasKey(std::string_view key) override { return inner_->HasKey(key); }
  bool DeleteKey(std::string_view key) override { return inner_->DeleteKey(key); }
  bool DeleteAll() override { return inner_->DeleteAll(); }
  std::vector<engine::PrefsEntry> All() override { return inner_->All(); }
  // Transactions are forwarded too, so the kill lands between a real begin and its commit.
  bool BeginWrites() override { return inner_->BeginWrites(); }
  bool CommitWrites() override { return inner_->CommitWrites(); }
  void RollbackWrites() override { inner_->RollbackWrites(); }

 private:
  std::unique_ptr<engine::PrefsStore> inner_;
};

TEST_F(MissionClaim, AProcessKilledBetweenTheCoinsAndTheSlotChangeLosesAndPaysNothing) {
  torvex_test::ScratchDir dir("torvex-claim");
  const auto file = engine::PrefsFilePath(dir.path());
  // The file store goes in before the fixture runs, so the 40 coins and the progress are on disk
  // for both processes to find.
  engine::Prefs::Install(engine::OpenSqlitePrefsFile(file).store);
  auto& manager = CompleteFirstSlot();
  // SQLite connections must not be carried across a fork, so the parent lets go of its store first
  // and the child opens its own.
  engine::Prefs::Install(nullptr);  // the file is the child's now (one process owns it)

  engine::trace::SetSink(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::Prefs::Install(std::make_unique<KilledAfterCoins>(engine::OpenSqlitePrefsFile(file).store));
    manager.ClaimReward(0);
    // If the kill ever failed to come, _exit would end the child without running the parent's
    // copied exit handlers, and the signal check below would fail.
    _exit(0);  // not reached: the kill comes first
  }
  int status = 0;
  // Waiting makes sure the child is gone, and its file locks with it, before the parent opens the
  // file again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  engine::trace::SetSink(&trace);
  // Without this check the test could pass for the wrong reason: a child that never reached the
  // coins also leaves the file unchanged.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  auto reopened = engine::OpenSqlitePrefsFile(file);
  ASSERT_TRUE(reopened.store) << reopened.error;
  engine::Prefs::Install(std::move(reopened.store));
  // Opening the file again discards the uncommitted write, so the balance is 40 and not 290, and
  // the slot still holds its finished mission.
  EXPECT_EQ(SaveManager::Coins(), 40.0f);
  EXPECT_EQ(SaveManager::MissionProgresses(), (std::vector<int>{3, 4, 0}));
  EXPECT_EQ(Positions(), (std::vector<int>{0, 1, 2}));

  // The player taps again after the restart: paid once.
  EXPECT_TRUE(manager.ClaimReward(0));
  EXPECT_FALSE(manager.ClaimReward(0));
  EXPECT_EQ(SaveManager::Coins(), 290.0f);
  EXPECT_EQ(Positions(), (std::vector<int>{3, 1, 2}));
}

}  // namespace
