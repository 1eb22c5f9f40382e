// The ad manager: start-up, loads and retries, the interstitial rule, the cool-down restart, and a
// rewarded video through the offer protocol.
#include <optional>

#include <gmock/gmock.h>

#include "game/progress/local_ticks.h"
#include "game/services/cross_promo_controller.h"
#include "game/services/rewarded_offer.h"
#include "tests/game/services/services_test_support.h"

namespace {

using engine::services::ConsentDialogState;
using engine::services::RewardedOutcome;
using Torvex::AdsManager;
using Torvex::RewardedOffer;
using Torvex::SaveManager;

// Helpers for reading what the ad manager did from the shared trace. The tests configure a
// simulated platform, add the manager, step time forward, and then check the order, count and
// timing of the records.
class AdsManagerTest : public services_test::ServicesTest {
 protected:
  // The wall clock stands still at a fixed moment unless a test moves it.
  void FixClock() {
    // The moment is 24 * 365 * 56 = 490,560 hours past the clock's epoch. The lambda holds its own
    // copy, so it stays valid after this function returns, and two reads of the time in one test
    // give equal stamps.
    const auto moment = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 56);
    SaveManager::SetClock([moment] { return moment; });
  }
  // Operations come back in the order they were recorded, so a comparison with a list checks
  // sequence as well as content.
  std::vector<std::string> AdOps() const {
    std::vector<std::string> ops;
    for (const auto& r : trace.Of("ad")) ops.push_back(r.fields.at("op"));
    return ops;
  }
  // The whole text must be equal; a message that merely contains the text does not count.
  bool Logged(std::string_view text) const {
    for (const auto& r : trace.Of("log"))
      if (r.fields.at("text") == text) return true;
    return false;
  }
};

// Only the banner operation differs between the cases. The service key must come before
// initialisation, and both loads follow even while consent is pending and the banner is hidden.
TEST_F(AdsManagerTest, StartingPutsUpTheBannerUnlessConsentIsPendingAndLoadsOneOfEach) {
  struct Case {
    ConsentDialogState state;
    const char* bannerOp;
  };
  for (const Case c : {Case{ConsentDialogState::kDoesNotApply, "banner_show"},
                       Case{ConsentDialogState::kUnknown, "banner_show"},
                       Case{ConsentDialogState::kApplies, "banner_hide"}}) {
    engine::services::PlatformOptions options;
    options.ads.consentDialog = c.state;
    Platform(options);
    // Clearing after the platform is built but before the manager is added leaves only this case's
    // operations in the list, which is compared in full.
    trace.records.clear();
    AddAds();
    StartAds();
    EXPECT_EQ(AdOps(), (std::vector<std::string>{"service_key", "init", "banner_create", "banner_color",
                                                 c.bannerOp, "inter_load", "rv_load"}))
        << static_cast<int>(c.state);
    EXPECT_TRUE(Logged("inter ready"));
    EXPECT_TRUE(Logged("Rewarded ad loaded"));
    EXPECT_TRUE(Service().HasBanner(ads->bannerAdUnitId));
    // The manager has to go before the next case. A second one added beside it would remove
    // itself, as the next test shows, and the new case would have no working manager.
    world->DestroyImmediate(ads->gameObject());
  }
}

TEST_F(AdsManagerTest, ASecondAdManagerRemovesItselfAndTheFirstStaysInCharge) {
  Platform();
  AdsManager& first = AddAds();
  auto& second = world->CreateObject("Second").AddComponent<AdsManager>();
  // The frame gives the second manager time to remove itself. A single "init" record then shows
  // that it did not start the service again on its way out.
  Frames(1);
  (void)second;
  EXPECT_EQ(AdsManager::instance.Get(), &first);
  EXPECT_EQ(world->FindAll<AdsManager>(true).size(), 1u);
  EXPECT_EQ(trace.Count("ad", "init"), 1);
}

TEST_F(AdsManagerTest, FailedLoadsTryAgainAfterThreeSeconds) {
  engine::services::PlatformOptions options;
  // With no fill, both kinds of ad fail on every load, so the retry can be seen for each.
  options.ads.interstitial.fill = false;
  options.ads.rewarded.fill = false;
  Platform(options);
  AddAds();
  // Six seconds leaves room for one retry, due about 3.2 s after the first load, but not for a
  // wait without end. Only the rewarded load is waited for; the interstitial's second load is
  // asserted separately below.
  ASSERT_TRUE(StepUntil([&] { return trace.Count("ad", "rv_load") == 2; }, 6));
  const auto loads = [&](std::string_view op) {
    std::vector<double> t;
    for (const auto& r : trace.Of("ad"))
      if (r.fields.at("op") == op) t.push_back(r.t);
    return t;
  };
  for (const char* op : {"rv_load", "inter_load"}) {
    const auto t = loads(op);
    ASSERT_GE(t.size(), 2u) << op;
    // The load fails after 0.2 s; the next one follows 3 s later.
    EXPECT_NEAR(t[1] - t[0], 3.2, 0.05) << op;
  }
  EXPECT_TRUE(Logged("Rewarded ad failed to load with error code: 204"));
}

// The level just played is the stored one minus 1 after a win, and the stored one after a loss. It
// must be above adStart: stored 2 and won means level 1, which is refused at start 1, while stored
// 3 means level 2 and is allowed.
TEST_F(AdsManagerTest, TheInterstitialRuleFollowsTheLevelPlayedAndTheCoolDown) {
  struct Case {
    const char* name;
    int highestLevel;
    bool won;
    float adStart;
    float adFrequency;
    // Reaching the frequency exactly is enough: 15 s after the last ad passes at frequency 15,
    // while 10 s does not.
    std::optional<double> lastAdSecondsAgo;  // absent: no interstitial shown yet
    bool allowed;
  };
  const Case cases[] = {
      {"level 1 won (store already on 2)", 2, true, 1, 15, std::nullopt, false},
      {"level 2 won", 3, true, 1, 15, std::nullopt, true},
      {"level 1 lost", 1, false, 1, 15, std::nullopt, false},
      {"level 2 lost", 2, false, 1, 15, std::nullopt, true},
      {"10 s after the last one", 5, true, 1, 15, 10.0, false},
      {"15 s after the last one", 5, true, 1, 15, 15.0, true},
      {"remote frequency 30, 20 s after", 5, true, 1, 30, 20.0, false},
      {"remote start 3, level 3 won", 4, true, 3, 15, std::nullopt, false},
      {"remote start 3, level 4 won", 5, true, 3, 15, std::nullopt, true},
  };
  Platform();
  // With the clock frozen, no time passes between writing the stamp and checking it, so the 15 s
  // row tests the exact boundary.
  FixClock();
  auto& lm = AddLevelManager();
  AddVariables();
  AddAds();
  for (const Case& c : cases) {
    SaveManager::SetHighestLevel(c.highestLevel);
    lm.won = c.won;
    variables->ad_start = c.adStart;
    variables->ad_frequency = c.adFrequency;
    // The stamp is stored as a decimal string of ticks: now minus the seconds times the ticks per
    // second. An empty string stands for no interstitial so far.
    SaveManager::SetLastAdTime(
        c.lastAdSecondsAgo
            ? std::to_string(SaveManager::NowTicks() -
                             static_cast<std::int64_t>(*c.lastAdSecondsAgo * Torvex::kTicksPerSecond))
            : std::string());
    EXPECT_EQ(ads->CanShowInterstitial(), c.allowed) << c.name;
  }
  // A stored time that is not a number does not hold interstitials back.
  SaveManager::SetLastAdTime("soon");
  EXPECT_TRUE(ads->CanShowInterstitial());
}

TEST_F(AdsManagerTest, APaidVideoRestartsTheCoolDownOnlyWhenAdResetIsOne) {
  Platform();
  FixClock();
  AddVariables();
  AddAds();
  // The value 2 separates "equals one" from "is not zero": it must leave the stamp empty, just as
  // 0 does.
  for (const float adReset : {1.0f, 0.0f, 2.0f}) {
    variables->ad_reset = adReset;
    SaveManager::SetLastAdTime("");
    ads->TryResetInterstitialTimer();
    EXPECT_EQ(SaveManager::LastAdTime(), adReset == 1.0f ? SaveManager::NowTimeStamp() : "") << adReset;
  }
}

// One offer object is used for both videos. If the first reward callback stayed attached after the
// early close, the second video could pay twice.
TEST_F(AdsManagerTest, AVideoClosedEarlyPaysNothingRestoresTheMusicAndTheNextOnePaysOnce) {
  engine::services::PlatformOptions options;
  options.ads.rewarded.outcome = RewardedOutcome::kCloseEarly;
  options.ads.rewarded.watchSeconds = 1.0;
  Platform(options);
  engine::AudioSource& music = AddMusic();
  StartAds();
  // Counted after the manager has started, so handlers already attached are part of the baseline
  // and only the offer's own can raise the number.
  const std::size_t baseline = Service().onRewardedRewardReceived.HandlerCount();
  RewardedOffer offer(Torvex::Placement::GoldenKey);
  int paid = 0;

  ASSERT_EQ(offer.Show([&] { ++paid; }), RewardedOffer::Result::Shown);
  ASSERT_TRUE(StepUntil([&] { return AnalyticsCount("rv_start") == 1; }, 1));
  EXPECT_FLOAT_EQ(music.volume, 0);
  // Waiting turns false when the offer is over, paid or not. The limit of 3 s leaves room for the
  // one-second video.
  ASSERT_TRUE(StepUntil([&] { return !offer.Waiting(); }, 3));
  EXPECT_EQ(paid, 0);
  EXPECT_FLOAT_EQ(music.volume, 1);
  EXPECT_EQ(Service().onRewardedRewardReceived.HandlerCount(), baseline);
  EXPECT_EQ(AnalyticsCount("rv_complete"), 0);
  EXPECT_TRUE(Logged("Rewarded ad dismissed"));

  // The next video is loaded after the first closed; this one is watched to the end.
  auto config = Service().Config();
  config.rewarded.outcome = RewardedOutcome::kReward;
  Service().Configure(config);
  // The first video has been used up, so showing the second must wait until its load has finished.
  ASSERT_TRUE(StepUntil([&] { return Service().IsRewardedReady(ads->RewardedAdUnitId); }, 2));
  ASSERT_EQ(offer.Show([&] { ++paid; }), RewardedOffer::Result::Shown);
  ASSERT_TRUE(StepUntil([&] { return !offer.Waiting(); }, 3));
  EXPECT_EQ(paid, 1);
  // The trace was not cleared between the videos, so these counts cover both: two clicks, two
  // starts, and one completion from the second.
  EXPECT_EQ(AnalyticsCount("rv_click"), 2);
  EXPECT_EQ(AnalyticsCount("rv_start"), 2);
  EXPECT_EQ(AnalyticsCount("rv_complete"), 1);
  EXPECT_FLOAT_EQ(music.volume, 1);
}

// Two different refusals are told apart: no manager at all, and a manager without a loaded video.
// Neither may pay or record a click, whereas GrantNow pays at once and records a completion with
// no video shown.
TEST_F(AdsManagerTest, AnOfferWithoutAnAdManagerOrAVideoShowsNothing) {
  Platform();
  RewardedOffer offer(Torvex::Placement::Briefcase);
  int paid = 0;
  EXPECT_EQ(offer.Show([&] { ++paid; }), RewardedOffer::Result::NoAdManager);
  AddAds();  // the service has not started: nothing is loaded yet
  EXPECT_EQ(offer.Show([&] { ++paid; }), RewardedOffer::Result::NotReady);
  EXPECT_EQ(trace.Count("ad", "rv_show"), 0);
  EXPECT_EQ(AnalyticsCount("rv_click"), 0);
  offer.GrantNow([&] { ++paid; });
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(AnalyticsCount("rv_complete"), 1);
}

TEST_F(AdsManagerTest, TheGunUpgradeAndChestOffersLeaveTheCoolDownAlone) {
  Platform();
  FixClock();
  AddVariables();
  AddAds();
  // The offer that opts out goes first because it must leave the stamp empty. After the briefcase
  // grant, which restarts the cool-down by default, an empty stamp could no longer be seen.
  RewardedOffer chest(Torvex::Placement::GoldenKey, RewardedOffer::ResetsCoolDown::No);
  chest.GrantNow([] {});
  EXPECT_EQ(SaveManager::LastAdTime(), "");
  RewardedOffer briefcase(Torvex::Placement::Briefcase);
  briefcase.GrantNow([] {});
  EXPECT_EQ(SaveManager::LastAdTime(), SaveManager::NowTimeStamp());
}

TEST_F(AdsManagerTest, CrossPromotionSitsWhereTheGameAsks) {
  Platform();
  engine::services::AdMediation& service = Service();
  // No ad manager exists in this test, so it starts the service itself: key first, then
  // initialisation, then a wait until it is ready.
  service.SetServiceKey(engine::services::Platform::Get().Settings().adServiceKey);
  service.Initialize();
  ASSERT_TRUE(StepUntil([&] { return service.IsInitialized(); }, 1));
  auto& promo = world->CreateObject("Promo").AddComponent<Torvex::CrossPromoController>();
  promo.ShowCrossPromo();
  // Asserted, not just expected, because the lines below read through the optional and must not do
  // so when it is empty.
  ASSERT_TRUE(service.CrossPromo().has_value());
  EXPECT_FLOAT_EQ(service.CrossPromo()->xPercent, 3.5f);
  EXPECT_FLOAT_EQ(service.CrossPromo()->yPercent, 85.0f);
  EXPECT_FLOAT_EQ(service.CrossPromo()->widthPercent, 30.0f);
  EXPECT_FLOAT_EQ(service.CrossPromo()->heightPercent, 30.0f);
  promo.HideCrossPromo();
  EXPECT_FALSE(service.CrossPromo().has_value());
}

}  // namespace
