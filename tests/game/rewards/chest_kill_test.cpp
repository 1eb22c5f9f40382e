// A golden chest opening cut off by a killed process has stored all of it or none: the coins with
// the spent key, the best item with its wearing and its count. A screen cut off after an opening is
// not offered again for the same key, so nothing is paid twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>

#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "game/progress/save_manager.h"
#include "game/rewards/golden_chest_rewards.h"
#include "tests/game/shops/shops_test_support.h"
#include "tests/support/pipe_reports.h"
#include "tests/support/scratch_dir.h"

namespace {

using Torvex::SaveManager;
namespace golden_chest = Torvex::golden_chest;

constexpr float kRoundCoins = 150 + 750;

void InstallStore(const std::filesystem::path& file) {
  engine::SqlitePrefsOpenResult opened = engine::OpenSqlitePrefsFile(file);
  if (!opened.store) _exit(3);
  engine::Prefs::Install(std::move(opened.store));
}

int HatOfRound(int round) { return round % SaveManager::hatSkinCount + 1; }

// Child: a key collected (no hat owned yet), then the three openings, again and again, reporting each
// whole chest screen once its last opening has returned.
[[noreturn]] void OpenChestsForever(const std::filesystem::path& file, int reportFd) {
  InstallStore(file);
  for (int i = 0; i < 100000; ++i) {
    {
      engine::Prefs::Transaction key;
      SaveManager::SetHats(std::vector<int>(SaveManager::hatSkinCount, 0));
      SaveManager::SetGoldenKeyCount(1);
      if (!key.Commit()) _exit(4);
    }
    golden_chest::PayCoins(150, true);
    golden_chest::PayCoins(750, false);
    if (!golden_chest::GrantItem(*shops_test::Item(shops_test::Kind::Hat, HatOfRound(i)))) _exit(5);
    if (!torvex_test::WriteReport(reportFd, i + 1)) _exit(6);
  }
  _exit(0);
}

std::vector<int> OwnedHats() {
  std::vector<int> owned;
  const std::vector<int> hats = SaveManager::Hats();
  for (std::size_t i = 0; i < hats.size(); ++i)
    if (hats[i] != 0) owned.push_back(static_cast<int>(i) + 1);
  return owned;
}

TEST(ChestKill, AnOpeningIsStoredWholeOrNotAtAllAndNeverPaysTwice) {
  torvex_test::ScratchDir dir("torvex-chest");
  const std::filesystem::path file = engine::PrefsFilePath(dir.path());
  std::mt19937 random(20261225);  // fixed: the same kill moments on every run
  std::uniform_int_distribution<int> killAfter(3, 25);
  // The kill lands some way into the next screen, not always right after a report.
  std::uniform_int_distribution<int> thenMicroseconds(0, 3000);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      InstallStore(file);
      engine::Prefs::Transaction fresh;
      SaveManager::SetCoins(0);
      SaveManager::SetGearsClaimed(0);
      SaveManager::SetGoldenKeyCount(0);
      SaveManager::SetHats(std::vector<int>(SaveManager::hatSkinCount, 0));
      ASSERT_TRUE(fresh.Commit());
      engine::Prefs::Install(nullptr);
    }
    const int reports = killAfter(random);
    const auto killed =
        torvex_test::KillAfterReports<int>([&](int fd) { OpenChestsForever(file, fd); }, reports,
                                           static_cast<unsigned>(thenMicroseconds(random)));
    ASSERT_TRUE(killed.reachedKill) << "the chest screens stopped early";
    const int last = killed.last.value_or(0);

    InstallStore(file);
    const int granted = SaveManager::GearsClaimed();
    EXPECT_GE(granted, last);
    EXPECT_LE(granted, last + 1);
    // What the screen cut off had paid beyond its whole screens: nothing, the free chest, or both coins.
    const float partial = SaveManager::Coins() - kRoundCoins * static_cast<float>(granted);
    const int keys = SaveManager::GoldenKeyCount();
    const std::vector<int> owned = OwnedHats();
    SCOPED_TRACE("partial " + std::to_string(partial) + ", keys " + std::to_string(keys));
    if (partial == 150 || partial == kRoundCoins) {
      EXPECT_EQ(keys, 0) << "coins paid, the key is spent with them";
      EXPECT_TRUE(owned.empty()) << "no item before its opening";
    } else {
      ASSERT_EQ(partial, 0) << "coins paid for an opening that was not stored";
      if (keys == 1) {
        EXPECT_TRUE(owned.empty()) << "a new key, nothing opened";
      } else if (granted > 0) {
        // The last screen was whole: its hat owned, worn and counted together.
        EXPECT_EQ(owned, std::vector<int>{HatOfRound(granted - 1)});
        EXPECT_EQ(SaveManager::CurrentHatID(), HatOfRound(granted - 1));
      }
    }
    engine::Prefs::Install(nullptr);
  }
}

}  // namespace
