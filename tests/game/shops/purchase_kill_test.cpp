// A purchase cut off by a killed process has changed the coins and the item together or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <random>

#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "game/progress/save_manager.h"
#include "game/shops/coin_purchase.h"
#include "tests/support/pipe_reports.h"
#include "tests/support/scratch_dir.h"

namespace {

using Torvex::SaveManager;

constexpr float kStartCoins = 100000;

void InstallStore(const std::filesystem::path& file) {
  engine::SqlitePrefsOpenResult opened = engine::OpenSqlitePrefsFile(file);
  if (!opened.store) _exit(3);
  engine::Prefs::Install(std::move(opened.store));
}

// Child: buys one item after another for a coin each, reporting each purchase once it has returned.
// Every purchase writes the balance, the claim count and the whole hat list.
[[noreturn]] void BuyForever(const std::filesystem::path& file, int reportFd) {
  InstallStore(file);
  for (int i = 0; i < 100000; ++i) {
    const bool bought = Torvex::BuyWithCoins(1, [i] {
      SaveManager::SetGearsClaimed(SaveManager::GearsClaimed() + 1);
      std::vector<int> hats(SaveManager::hatSkinCount, i % 2);
      SaveManager::SetHats(hats);
    });
    if (!bought) _exit(4);
    const int count = i + 1;
    if (!torvex_test::WriteReport(reportFd, count)) _exit(5);
  }
  _exit(0);
}

TEST(PurchaseKill, TheCoinsAndTheItemAreStoredTogetherOrNotAtAll) {
  torvex_test::ScratchDir dir("torvex-purchase");
  const std::filesystem::path file = engine::PrefsFilePath(dir.path());
  {
    engine::SqlitePrefsOpenResult opened = engine::OpenSqlitePrefsFile(file);
    ASSERT_TRUE(opened.store) << opened.error;
    engine::Prefs::Install(std::move(opened.store));
    SaveManager::SetCoins(kStartCoins);
    engine::Prefs::Install(nullptr);
  }
  std::mt19937 random(20261225);  // fixed: the same kill moments on every run
  std::uniform_int_distribution<int> killAfter(5, 60);
  int lastReported = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto killed =
        torvex_test::KillAfterReports<int>([&](int fd) { BuyForever(file, fd); }, killAfter(random));
    ASSERT_TRUE(killed.reachedKill) << "the buyer stopped early";
    const int last = killed.last.value_or(0);

    engine::SqlitePrefsOpenResult reopened = engine::OpenSqlitePrefsFile(file);
    ASSERT_TRUE(reopened.store) << reopened.error;
    engine::Prefs::Install(std::move(reopened.store));
    const int claimed = SaveManager::GearsClaimed();
    EXPECT_FLOAT_EQ(SaveManager::Coins() + static_cast<float>(claimed), kStartCoins)
        << "coins and items agree";
    const std::vector<int> hats = SaveManager::Hats();
    // The round's last stored purchase (number n, from 0) wrote every entry as n % 2.
    const int lastInRound = claimed - lastReported - 1;
    ASSERT_GE(lastInRound, 0);
    EXPECT_EQ(hats, std::vector<int>(hats.size(), lastInRound % 2)) << "the hat list was written whole";
    EXPECT_GE(claimed, lastReported + last);
    EXPECT_LE(claimed, lastReported + last + 1);
    lastReported = claimed;
    engine::Prefs::Install(nullptr);
  }
}

}  // namespace
