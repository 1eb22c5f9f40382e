// The interstitial gate after the kill-cam: up to ten show requests 0.3 s of real time apart, the win
// screen from the hidden notification, the ad time stored, and no second win screen.
#include <chrono>

#include "game/services/ads_manager.h"
#include "tests/game/flow/level_test_support.h"

namespace {

using engine::services::InterstitialDisplay;
using level_test::LevelTest;
using Torvex::LevelManager;
using Torvex::SaveManager;

class AdsDouble final : public Torvex::AdsManager {
 public:
  bool allowed = true;
  bool CanShowInterstitial() const override { return allowed; }
};

class InterstitialGateTest : public LevelTest {
 protected:
  void StartLevel(InterstitialDisplay display, double lateDisplaySeconds = 1.0, bool loadAd = true) {
    engine::services::PlatformOptions options;
    options.ads.interstitial.display = display;
    options.adTimings.lateDisplaySeconds = lateDisplaySeconds;
    options.adTimings.interstitialSeconds = 1.0;
    InstallPlatform(std::move(options));
    auto& service = engine::services::Platform::Get().GetAds();
    service.SetServiceKey(engine::services::Platform::Get().Settings().adServiceKey);
    service.Initialize();
    unit = engine::services::Platform::Get().Settings().adUnits.interstitial;
    ASSERT_TRUE(StepUntil([&] { return service.IsInitialized(); }, 2));
    if (loadAd) {
      service.LoadInterstitial(unit);
      ASSERT_TRUE(StepUntil([&] { return service.IsInterstitialReady(unit); }, 2));
    }

    ads = &world->CreateObject("Ads").AddComponent<AdsDouble>();
    ads->interstitialAdUnitId = unit;
    Torvex::AdsManager::instance = ads;
    // The wall clock follows the world's real time, so the stored ad time can be read as a moment.
    // About 2026: the system clock counts nanoseconds and ends near 2262.
    const auto base = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 56);
    SaveManager::SetClock([this, base] {
      return base + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(world->time().unscaledTime));
    });
    baseTicks = SaveManager::NowTicks() - static_cast<std::int64_t>(world->time().unscaledTime * 1e7);

    lm = &AddLevelManager();
    Frames(1);
    trace.records.clear();
    lm->JustWinGame();
  }
  void TearDown() override {
    Torvex::AdsManager::instance = nullptr;
    LevelTest::TearDown();
  }
  // Real time of the first show request: the gate.
  double GateTime() const { return trace.First("ad", "inter_show")->t; }
  double StoredAdTime() const {
    const auto ticks = SaveManager::ParseTimeStamp(SaveManager::LastAdTime());
    return ticks ? static_cast<double>(*ticks - baseTicks) / 1e7 : -1;
  }

  std::string unit;
  std::int64_t baseTicks = 0;
  AdsDouble* ads = nullptr;
  LevelManager* lm = nullptr;
};

TEST_F(InterstitialGateTest, AnInterstitialDisplayedOnTheThirdTryOpensTheWinScreenWhenHidden) {
  StartLevel(InterstitialDisplay::kLate, 0.65);
  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "screens/WinCanvas") == 1; }, 6));
  EXPECT_EQ(trace.Count("ad", "inter_show"), 3);

  // Displayed 0.65 s after the first request, hidden 1 s later; the win screen follows the hidden
  // notification and the ad time holds that moment.
  const double hidden = GateTime() + 0.65 + 1.0;
  EXPECT_NEAR(trace.First("spawn", "screens/WinCanvas")->t, hidden, 3 * level_test::kFrame);
  EXPECT_NEAR(StoredAdTime(), hidden, 2 * level_test::kFrame);
  RealSeconds(4);
  EXPECT_EQ(trace.Count("ad", "inter_show"), 3);
  EXPECT_EQ(trace.Count("spawn", "screens/WinCanvas"), 1);
  EXPECT_EQ(engine::InspectComponent(*lm, "interDisplayed"), true);
}

TEST_F(InterstitialGateTest, AnInterstitialThatNeverShowsGivesWayAfterTenRequests) {
  StartLevel(InterstitialDisplay::kNever);
  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "screens/WinCanvas") == 1; }, 6));
  EXPECT_EQ(trace.Count("ad", "inter_show"), 10);
  // Ten waits of 0.3 s, each ending on the first frame past it.
  const double waited = trace.First("spawn", "screens/WinCanvas")->t - GateTime();
  EXPECT_GE(waited, 3.0);
  EXPECT_LE(waited, 3.0 + 11 * level_test::kFrame);
  EXPECT_EQ(SaveManager::LastAdTime(), "");
}

TEST_F(InterstitialGateTest, ALateInterstitialStoresItsTimeButOpensNoSecondWinScreen) {
  StartLevel(InterstitialDisplay::kLate, 3.5);
  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "screens/WinCanvas") == 1; }, 6));
  EXPECT_EQ(trace.Count("ad", "inter_show"), 10);
  RealSeconds(3);
  EXPECT_NEAR(StoredAdTime(), GateTime() + 3.5 + 1.0, 2 * level_test::kFrame);
  EXPECT_EQ(trace.Count("spawn", "screens/WinCanvas"), 1);
}

TEST_F(InterstitialGateTest, TheRuleOrAMissingAdSkipsTheInterstitial) {
  StartLevel(InterstitialDisplay::kOk);
  ads->allowed = false;
  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "screens/WinCanvas") == 1; }, 3));
  EXPECT_EQ(trace.Count("ad", "inter_show"), 0);

  TearDown();
  SetUp();
  StartLevel(InterstitialDisplay::kOk, 1.0, /*loadAd=*/false);
  ASSERT_TRUE(StepUntil([&] { return trace.Count("spawn", "screens/WinCanvas") == 1; }, 3));
  EXPECT_EQ(trace.Count("ad", "inter_show"), 0);
}

}  // namespace
