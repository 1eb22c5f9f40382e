// `torvex autoplay` from a fresh store: levels played in a row through every win screen, past the
// follow-up screens the levels do not set (the bullet skin offer after the 7th win) and the mission
// screen.
#include "app/sim/autoplay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace app::sim {
namespace {

TEST(Autoplay, EightLevelsFromAFreshStoreReachEveryWinScreenAndHoldEveryCoinEarned) {
  torvex_test::ScratchDir store("torvex-autoplay");
  std::ostringstream out, err;
  const int status = RunAutoplayCommand({"--levels", "8", "--data-dir", store.path().string()}, out, err);
  ASSERT_EQ(status, 0) << out.str() << err.str();
  const std::string text = out.str();
  EXPECT_EQ(text.find("no win screen"), std::string::npos) << text;
  // Six levels and the first two again: 40+60+50+40+60+70+40+60 coins, all credited.
  EXPECT_NE(text.find("8 levels: 8 won, 0 lost"), std::string::npos) << text;
  const auto summary = text.substr(text.rfind("8 levels:"));
  EXPECT_NE(summary.find("8 win screens"), std::string::npos) << summary;
  // Every coin held was earned by a level or paid by a claimed mission.
  const auto earned = summary.substr(summary.find("lost, ") + 6);
  const auto held = summary.substr(summary.find("win screens, ") + 13);
  const auto missions = summary.substr(summary.find("held (") + 6);
  EXPECT_EQ(std::stoi(earned) + std::stoi(missions), std::stoi(held)) << summary;
}

TEST(Autoplay, BadArgumentsAreRefusedWithTheUsage) {
  for (const auto& args : {std::vector<std::string>{"--levels", "0"}, std::vector<std::string>{"--seed", "x"},
                           std::vector<std::string>{"--fly"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunAutoplayCommand(args, out, err), 2) << args.front();
    EXPECT_FALSE(err.str().empty());
  }
}

}  // namespace
}  // namespace app::sim
