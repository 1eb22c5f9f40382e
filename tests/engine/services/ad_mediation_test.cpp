/*
 * Checks a simulated ad service by driving it frame by frame and comparing the events it raises
 * with the expected ones; time passes for it only through Pump. The base fixture builds the
 * service, turns its signals into short strings in one list, and offers two setup steps that must
 * run in order: start the service, then load both ads. Both empty the list, so a test reads only
 * what it caused itself. A test then gives a command, pumps for a chosen span and reads the list,
 * often just before and just after an event is due.
 */
#include "engine/services/ad_mediation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/service_settings.h"
#include "service_test_support.h"

namespace engine::services {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three different units, so that an event or a ready ad of one cannot pass for another's.
constexpr const char* kBanner = "aaaaaaaaaaaaaaa1";
constexpr const char* kInter = "bbbbbbbbbbbbbbb2";
constexpr const char* kRewarded = "ccccccccccccccc3";
constexpr double kFrame = 1.0 / 60.0;

// Keeps every event the service raises as "what:unit[:detail]".
class AdMediationTest : public ::testing::Test {
 protected:
  // Can be called again within a test to replace the service. The old connections go first, before
  // the service they are attached to is destroyed; events_ is left as it is.
  void Make(AdsConfig config = {}, RemoteVariables remote = {}, AdTimings timings = {}) {
    connections_.Clear();
    ads_ = std::make_unique<AdMediation>(config, std::move(remote), timings);
    AdMediation& ads = *ads_;
    auto plain = [this](std::string what) {
      return [this, what](const std::string& unit) { events_.push_back(what + ":" + unit); };
    };
    auto coded = [this](std::string what) {
      return [this, what](const std::string& unit, int code) {
        events_.push_back(what + ":" + unit + ":" + std::to_string(code));
      };
    };
    connections_ += ads.onInitialized.Attach([this](const AdServiceConfiguration& configuration) {
      events_.push_back("initialised:" + std::to_string(static_cast<int>(configuration.consentDialogState)));
    });
    connections_ += ads.onInterstitialLoaded.Attach(plain("inter_loaded"));
    connections_ += ads.onInterstitialLoadFailed.Attach(coded("inter_load_failed"));
    connections_ += ads.onInterstitialDisplayFailed.Attach(coded("inter_display_failed"));
    connections_ += ads.onInterstitialDisplayed.Attach(plain("inter_displayed"));
    connections_ += ads.onInterstitialHidden.Attach(plain("inter_hidden"));
    connections_ += ads.onRewardedLoaded.Attach(plain("rv_loaded"));
    connections_ += ads.onRewardedLoadFailed.Attach(coded("rv_load_failed"));
    connections_ += ads.onRewardedDisplayFailed.Attach(coded("rv_display_failed"));
    connections_ += ads.onRewardedDisplayed.Attach(plain("rv_displayed"));
    connections_ += ads.onRewardedClicked.Attach(plain("rv_clicked"));
    connections_ += ads.onRewardedHidden.Attach(plain("rv_hidden"));
    connections_ +=
        ads.onRewardedRewardReceived.Attach([this](const std::string& unit, const AdReward& reward) {
          events_.push_back("rv_reward:" + unit + ":" + reward.label + ":" + std::to_string(reward.amount));
        });
  }

  // Leaves a started service and an empty list, so the initialised event does not show up in tests
  // about something else. A failed ASSERT returns from this helper only, and the test goes on.
  void Start(AdsConfig config = {}, RemoteVariables remote = {}, AdTimings timings = {}) {
    Make(config, std::move(remote), timings);
    ads_->SetServiceKey(ServiceSettings::BuiltIn().adServiceKey);
    ads_->Initialize();
    PumpFor(0.2);
    ASSERT_TRUE(ads_->IsInitialized());
    events_.clear();
  }

  // Runs frames of 1/60 s until `seconds` of real time have passed.
  void PumpFor(double seconds) {
    // The margin keeps rounding from adding a frame: for 0.1 s, six steps of 1/60 may add up to
    // slightly under 0.1, and without it a seventh would run. A span that ends between two frames
    // is rounded up to the next one.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) ads_->Pump(kFrame);
  }

  // Needs a started service with fill on. Loads are not done after 0.4 s but are after 0.6 s,
  // hence the span. The loaded events are dropped so that a test sees only what its show causes.
  void LoadBoth() {
    ads_->LoadInterstitial(kInter);
    ads_->LoadRewarded(kRewarded);
    PumpFor(0.6);
    ASSERT_TRUE(ads_->IsInterstitialReady(kInter));
    ASSERT_TRUE(ads_->IsRewardedReady(kRewarded));
    events_.clear();
  }

  testing::TraceRecorder trace_;
  std::unique_ptr<AdMediation> ads_;
  std::vector<std::string> events_;
  // Declared last and so destroyed first, while the service and the event list that the handlers
  // use are still there.
  Connections connections_;
};

// --- start-up ---

class AdStartTest : public AdMediationTest, public ::testing::WithParamInterface<ConsentDialogState> {};

TEST_P(AdStartTest, TheInitialisedEventComesFromALaterFrameWithTheConsentState) {
  AdsConfig config;
  config.consentDialog = GetParam();
  Make(config);
  ads_->SetServiceKey(ServiceSettings::BuiltIn().adServiceKey);
  ads_->Initialize();
  EXPECT_FALSE(ads_->IsInitialized());
  // Still too early; with the frames below, 0.15 s in all, the start has completed.
  ads_->Pump(0.05);
  EXPECT_THAT(events_, IsEmpty());

  PumpFor(0.1);
  EXPECT_TRUE(ads_->IsInitialized());
  EXPECT_THAT(events_, ElementsAre("initialised:" + std::to_string(static_cast<int>(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(States, AdStartTest,
                         ::testing::Values(ConsentDialogState::kUnknown, ConsentDialogState::kApplies,
                                           ConsentDialogState::kDoesNotApply));

TEST_F(AdMediationTest, WithoutAWellFormedKeyTheServiceNeverStarts) {
  // The first round sets no key at all, the second a key that counts as malformed. Make gives each
  // round a new service, so a refusal in one cannot carry over to the other.
  for (const std::string& key : {std::string(), std::string(85, 'k')}) {
    Make();
    if (!key.empty()) ads_->SetServiceKey(key);
    ads_->Initialize();
    PumpFor(2.0);
    EXPECT_FALSE(ads_->IsInitialized());
    EXPECT_THAT(events_, IsEmpty());
  }
  EXPECT_THAT(trace_.LogTexts(),
              ::testing::Contains("Ad service not started: the service key is missing or malformed"));
}

TEST_F(AdMediationTest, StartingTwiceRaisesTheEventOnce) {
  Start();
  ads_->Initialize();
  PumpFor(1.0);
  EXPECT_THAT(events_, IsEmpty());
}

// --- loading ---

TEST_F(AdMediationTest, LoadsCompleteAfterTheLoadTimeNotBefore) {
  Start();
  ads_->LoadInterstitial(kInter);
  ads_->LoadRewarded(kRewarded);
  EXPECT_FALSE(ads_->IsInterstitialReady(kInter));
  // This check and the one 0.2 s later bracket the load time: it lies between 0.4 and 0.6 s.
  PumpFor(0.4);
  EXPECT_FALSE(ads_->IsInterstitialReady(kInter));
  EXPECT_FALSE(ads_->IsRewardedReady(kRewarded));
  EXPECT_THAT(events_, IsEmpty());

  PumpFor(0.2);
  EXPECT_TRUE(ads_->IsInterstitialReady(kInter));
  EXPECT_TRUE(ads_->IsRewardedReady(kRewarded));
  EXPECT_FALSE(ads_->IsInterstitialReady(kRewarded)) << "units are separate";
  EXPECT_THAT(events_,
              ElementsAre(std::string("inter_loaded:") + kInter, std::string("rv_loaded:") + kRewarded));
}

TEST_F(AdMediationTest, LoadingAgainWhileLoadingOrReadyKeepsOneAd) {
  Start();
  // Loads are asked for at 0, 0.2 and 0.7 s: the second falls into the running load and the third
  // finds the ad ready. Neither may lead to another loaded event by 1.7 s.
  ads_->LoadRewarded(kRewarded);
  PumpFor(0.2);
  ads_->LoadRewarded(kRewarded);
  PumpFor(0.5);
  ads_->LoadRewarded(kRewarded);
  PumpFor(1.0);
  EXPECT_THAT(events_, ElementsAre(std::string("rv_loaded:") + kRewarded));
}

TEST_F(AdMediationTest, WithoutFillLoadsFailWithNoFill) {
  AdsConfig config;
  config.interstitial.fill = false;
  config.rewarded.fill = false;
  Start(config);
  ads_->LoadInterstitial(kInter);
  ads_->LoadRewarded(kRewarded);
  PumpFor(0.6);
  EXPECT_FALSE(ads_->IsInterstitialReady(kInter));
  EXPECT_FALSE(ads_->IsRewardedReady(kRewarded));
  EXPECT_THAT(events_, ElementsAre(std::string("inter_load_failed:") + kInter + ":204",
                                   std::string("rv_load_failed:") + kRewarded + ":204"));

  // A failed load can be tried again.
  events_.clear();
  ads_->LoadRewarded(kRewarded);
  PumpFor(0.6);
  EXPECT_THAT(events_, ElementsAre(std::string("rv_load_failed:") + kRewarded + ":204"));
}

TEST_F(AdMediationTest, LoadsBeforeTheServiceStartedFail) {
  // Only Make is called, so the service never starts; Pump still has to deliver the failure, or a
  // game that waits for the load's outcome would get none.
  Make();
  ads_->LoadRewarded(kRewarded);
  PumpFor(0.6);
  EXPECT_THAT(events_, ElementsAre(std::string("rv_load_failed:") + kRewarded + ":" +
                                   std::to_string(kAdErrorNotInitialised)));
}

// --- interstitials ---

struct InterstitialCase {
  InterstitialDisplay display;
  std::vector<std::string> events;  // after the show, without the unit
};

class InterstitialDisplayTest : public AdMediationTest,
                                public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialDisplayTest, EachDisplayModeReportsItsEvents) {
  AdsConfig config;
  config.interstitial.display = GetParam().display;
  Start(config);
  LoadBoth();

  ads_->ShowInterstitial(kInter);
  EXPECT_FALSE(ads_->IsInterstitialReady(kInter)) << "a shown ad is used up";
  EXPECT_THAT(events_, IsEmpty()) << "nothing is reported during the call";
  PumpFor(5.0);

  std::vector<std::string> expected;
  for (const auto& event : GetParam().events) {
    // Puts the unit after the event's name: "inter_display_failed:-23" becomes the name, the unit,
    // then ":-23". Without a colon find gives npos, so substr takes the whole name and nothing is
    // added after the unit.
    const auto colon = event.find(':');
    expected.push_back(event.substr(0, colon) + ":" + kInter +
                       (colon == std::string::npos ? "" : event.substr(colon)));
  }
  EXPECT_EQ(events_, expected);
  EXPECT_FALSE(ads_->IsInterstitialReady(kInter));
  EXPECT_FALSE(ads_->IsAdOnScreen());
}

// A late display raises the same events as a normal one, only later. kNever raises nothing at all,
// not even a failure, yet the ad is used up.
INSTANTIATE_TEST_SUITE_P(
    Modes, InterstitialDisplayTest,
    ::testing::Values(InterstitialCase{InterstitialDisplay::kOk, {"inter_displayed", "inter_hidden"}},
                      InterstitialCase{InterstitialDisplay::kLate, {"inter_displayed", "inter_hidden"}},
                      InterstitialCase{InterstitialDisplay::kFail, {"inter_display_failed:-23"}},
                      InterstitialCase{InterstitialDisplay::kNever, {}}));

TEST_F(AdMediationTest, AnInterstitialIsDisplayedWithinFramesAndALateOneOnlyAfterItsDelay) {
  Start();
  LoadBoth();
  ads_->ShowInterstitial(kInter);
  PumpFor(0.1);
  EXPECT_THAT(events_, ElementsAre(std::string("inter_displayed:") + kInter));
  EXPECT_TRUE(ads_->IsAdOnScreen());

  AdsConfig late;
  late.interstitial.display = InterstitialDisplay::kLate;
  // Starting again replaces the service, so the interstitial still on screen from the first half
  // goes with it and cannot block this one.
  Start(late);
  LoadBoth();
  ads_->ShowInterstitial(kInter);
  // The late display is due about a second after the show: nothing at 0.9 s, displayed by 1.1 s.
  PumpFor(0.9);
  EXPECT_THAT(events_, IsEmpty());
  PumpFor(0.2);
  EXPECT_THAT(events_, ElementsAre(std::string("inter_displayed:") + kInter));
}

TEST_F(AdMediationTest, ShowingWithoutAReadyAdFailsAsNotReady) {
  Start();
  ads_->ShowInterstitial(kInter);
  ads_->ShowRewarded(kRewarded);
  PumpFor(0.2);
  // -24 means that no ad was ready; a show that fails although its ad is loaded gives -23 in the
  // other tests.
  EXPECT_THAT(events_, ElementsAre(std::string("inter_display_failed:") + kInter + ":-24",
                                   std::string("rv_display_failed:") + kRewarded + ":-24"));
}

TEST_F(AdMediationTest, AShownAdMustBeLoadedAgainBeforeTheNextShow) {
  Start();
  LoadBoth();
  ads_->ShowRewarded(kRewarded);
  // Long enough for the video to finish and hide; otherwise the next show could be refused for the
  // ad on screen and not for the missing load.
  PumpFor(3.0);
  events_.clear();

  ads_->ShowRewarded(kRewarded);
  PumpFor(0.2);
  EXPECT_THAT(events_, ElementsAre(std::string("rv_display_failed:") + kRewarded + ":-24"));

  events_.clear();
  ads_->LoadRewarded(kRewarded);
  PumpFor(0.6);
  ads_->ShowRewarded(kRewarded);
  PumpFor(3.0);
  EXPECT_THAT(events_,
              ElementsAre(std::string("rv_loaded:") + kRewarded, std::string("rv_displayed:") + kRewarded,
                          std::string("rv_reward:") + kRewarded + ":reward:1",
                          std::string("rv_hidden:") + kRewarded));
}

TEST_F(AdMediationTest, OnlyOneAdIsOnScreenAtATime) {
  Start();
  LoadBoth();
  ads_->ShowInterstitial(kInter);
  // No frame runs between the two shows, so the screen has to count as taken although the
  // interstitial is not yet reported as displayed. The video is loaded, which is why it fails with
  // -23 and not -24.
  ads_->ShowRewarded(kRewarded);
  PumpFor(0.2);
  EXPECT_THAT(events_, ElementsAre(std::string("inter_displayed:") + kInter,
                                   std::string("rv_display_failed:") + kRewarded + ":-23"));
  EXPECT_TRUE(ads_->IsRewardedReady(kRewarded)) << "the refused video stays loaded";
}

// --- rewarded videos ---

struct RewardedCase {
  RewardedOutcome outcome;
  std::vector<std::string> events;
};

class RewardedOutcomeTest : public AdMediationTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedOutcomeTest, EachOutcomeReportsItsEvents) {
  AdsConfig config;
  config.rewarded.outcome = GetParam().outcome;
  Start(config);
  LoadBoth();

  ads_->ShowRewarded(kRewarded);
  EXPECT_FALSE(ads_->IsRewardedReady(kRewarded));
  PumpFor(5.0);
  std::vector<std::string> expected;
  for (const auto& event : GetParam().events) {
    // Only the first colon splits: "rv_reward:reward:1" becomes rv_reward, the unit, then
    // ":reward:1", with the reward's label and amount kept together.
    const auto colon = event.find(':');
    expected.push_back(event.substr(0, colon) + ":" + kRewarded +
                       (colon == std::string::npos ? "" : event.substr(colon)));
  }
  EXPECT_EQ(events_, expected);
  EXPECT_FALSE(ads_->IsRewardedReady(kRewarded));
}

// Closing early still raises the hidden event, so that event alone does not tell whether a reward
// was earned.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedOutcomeTest,
    ::testing::Values(RewardedCase{RewardedOutcome::kReward,
                                   {"rv_displayed", "rv_reward:reward:1", "rv_hidden"}},
                      RewardedCase{RewardedOutcome::kCloseEarly, {"rv_displayed", "rv_hidden"}},
                      RewardedCase{RewardedOutcome::kFailDisplay, {"rv_display_failed:-23"}}));

TEST_F(AdMediationTest, ARewardedWatchRunsDisplayedThenRewardAfterTheWatchThenHidden) {
  AdsConfig config;
  config.rewarded.watchSeconds = 2.0;
  Start(config);
  LoadBoth();
  const std::string displayed = std::string("rv_displayed:") + kRewarded;
  const std::string reward = std::string("rv_reward:") + kRewarded + ":reward:1";
  const std::string hidden = std::string("rv_hidden:") + kRewarded;

  ads_->ShowRewarded(kRewarded);
  // With a watch of 2.0 s the checks fall at 1.9, 2.1 and 2.3 s: before the reward, after it, and
  // after the hiding that follows. At 2.1 s the hidden event is still missing, so reward and
  // hiding are separate steps.
  PumpFor(1.9);
  EXPECT_THAT(events_, ElementsAre(displayed));
  EXPECT_TRUE(ads_->IsAdOnScreen());
  PumpFor(0.2);
  EXPECT_THAT(events_, ElementsAre(displayed, reward));
  PumpFor(0.2);
  EXPECT_THAT(events_, ElementsAre(displayed, reward, hidden));
  EXPECT_FALSE(ads_->IsAdOnScreen());

  // One long frame delivers the same events in the same order.
  events_.clear();
  ads_->LoadRewarded(kRewarded);
  PumpFor(0.6);
  events_.clear();
  ads_->ShowRewarded(kRewarded);
  // The 30 s pass the times for display, reward and hiding in a single Pump, which must work
  // through them in order and not drop or merge any.
  ads_->Pump(30.0);
  EXPECT_THAT(events_, ElementsAre(displayed, reward, hidden));
}

TEST_F(AdMediationTest, ClosingEarlyHidesHalfwayWithoutReward) {
  AdsConfig config;
  config.rewarded.watchSeconds = 2.0;
  config.rewarded.outcome = RewardedOutcome::kCloseEarly;
  Start(config);
  LoadBoth();
  ads_->ShowRewarded(kRewarded);
  // Half of the 2.0 s watch is 1.0 s: not yet hidden at 0.9 s, hidden by 1.2 s.
  PumpFor(0.9);
  EXPECT_THAT(events_, ElementsAre(std::string("rv_displayed:") + kRewarded));
  PumpFor(0.3);
  EXPECT_THAT(events_,
              ElementsAre(std::string("rv_displayed:") + kRewarded, std::string("rv_hidden:") + kRewarded));
}

TEST_F(AdMediationTest, WhenThePlayerClosesAdsTheyStayUntilClosedAndAnEarlyCloseIsNotPaid) {
  AdsConfig config;
  config.rewarded.watchSeconds = 2.0;
  AdTimings timings;
  // With playerCloses set, the ads here do not hide by themselves: CloseAd is needed, and
  // closeButtonSeconds makes the interstitial ignore it at first. The video below takes a close
  // after 1 s, so the wait of 3 s does not hold for it.
  timings.playerCloses = true;
  timings.closeButtonSeconds = 3.0;
  Start(config, {}, timings);
  LoadBoth();
  const std::string interHidden = std::string("inter_hidden:") + kInter;
  const std::string displayed = std::string("rv_displayed:") + kRewarded;
  const std::string reward = std::string("rv_reward:") + kRewarded + ":reward:1";
  const std::string hidden = std::string("rv_hidden:") + kRewarded;

  // The interstitial: no close button for its first seconds, then it goes when the player says.
  ads_->ShowInterstitial(kInter);
  PumpFor(1.0);
  ASSERT_TRUE(ads_->OnScreenAd().has_value());
  EXPECT_FALSE(ads_->OnScreenAd()->closable);
  // The 3.0 s count from the display, not from the show, which comes a moment earlier; after 1.0 s
  // a little more than 2.0 s is left.
  EXPECT_NEAR(ads_->OnScreenAd()->secondsLeft, 2.05, 0.05);
  // Too early, so it has no effect: the ad is still there 3 s later.
  ads_->CloseAd();
  PumpFor(3.0);
  EXPECT_TRUE(ads_->IsAdOnScreen());
  EXPECT_TRUE(ads_->OnScreenAd()->closable);
  ads_->CloseAd();
  // The screen is free as soon as CloseAd returns; the hidden event is looked for only after some
  // more frames.
  EXPECT_FALSE(ads_->IsAdOnScreen());
  PumpFor(0.1);
  EXPECT_EQ(events_.back(), interHidden);

  // A rewarded video closed before its reward: hidden, never paid, even when the watch time passes.
  events_.clear();
  ads_->ShowRewarded(kRewarded);
  PumpFor(1.0);
  EXPECT_FALSE(ads_->OnScreenAd()->rewardReceived);
  ads_->CloseAd();
  // Goes past the 2.0 s watch, where a reward that was not cancelled would arrive.
  PumpFor(3.0);
  EXPECT_THAT(events_, ElementsAre(displayed, hidden));

  // Watched to the end: the reward arrives, the video stays until closed.
  ads_->LoadRewarded(kRewarded);
  PumpFor(0.6);
  events_.clear();
  ads_->ShowRewarded(kRewarded);
  PumpFor(10.0);
  EXPECT_THAT(events_, ElementsAre(displayed, reward));
  EXPECT_TRUE(ads_->OnScreenAd()->rewardReceived);
  ads_->CloseAd();
  PumpFor(0.1);
  EXPECT_THAT(events_, ElementsAre(displayed, reward, hidden));
}

TEST_F(AdMediationTest, AClickOnTheVideoOnScreenIsReported) {
  Start();
  LoadBoth();
  ads_->SimulateRewardedClick(kRewarded);  // nothing on screen yet
  ads_->ShowRewarded(kRewarded);
  PumpFor(0.1);
  ads_->SimulateRewardedClick(kRewarded);
  PumpFor(0.05);
  EXPECT_THAT(events_,
              ElementsAre(std::string("rv_displayed:") + kRewarded, std::string("rv_clicked:") + kRewarded));
}

// --- banner, consent, variables, developer tools ---

TEST_F(AdMediationTest, TheBannerIsCreatedShownAndHiddenByUnit) {
  Make();
  ads_->CreateBanner(kBanner, BannerPosition::kBottomCenter);
  EXPECT_FALSE(ads_->HasBanner(kBanner)) << "ignored before the service has started";

  Start();
  ads_->ShowBanner(kBanner);
  EXPECT_FALSE(ads_->IsBannerShown(kBanner)) << "no banner created yet";
  ads_->CreateBanner(kBanner, BannerPosition::kBottomCenter);
  ads_->SetBannerBackgroundColor(kBanner, BannerColor{0, 0, 0, 1});
  EXPECT_TRUE(ads_->HasBanner(kBanner));
  // Creating a banner and giving it a colour does not show it; that takes a ShowBanner after the
  // creation, as the earlier one has no effect.
  EXPECT_FALSE(ads_->IsBannerShown(kBanner));
  ads_->ShowBanner(kBanner);
  EXPECT_TRUE(ads_->IsBannerShown(kBanner));
  ads_->HideBanner(kBanner);
  EXPECT_FALSE(ads_->IsBannerShown(kBanner));
}

TEST_F(AdMediationTest, RemoteVariablesAnswerOnceTheServiceHasStarted) {
  Make({}, {{"ad_frequency", "30"}, {"gun_meta", ""}});
  // Before the start the given default comes back, even for a variable that the service was built
  // with.
  EXPECT_EQ(ads_->GetVariable("ad_frequency", "d"), "d");

  Start({}, {{"ad_frequency", "30"}, {"gun_meta", ""}});
  EXPECT_EQ(ads_->GetVariable("ad_frequency", ""), "30");
  EXPECT_EQ(ads_->GetVariable("gun_meta", "1"), "") << "a known variable answers even when empty";
  EXPECT_EQ(ads_->GetVariable("ad_start", "fallback"), "fallback");

  ads_->SetRemoteVariables({{"ad_start", "3"}});
  EXPECT_EQ(ads_->GetVariable("ad_start", ""), "3");
}

TEST_F(AdMediationTest, ConsentDebuggerAndCrossPromoKeepTheirState) {
  Start();
  // No answer yet is a state of its own, apart from a refusal. An empty optional does not equal
  // false, so the next check proves that the refusal was stored.
  EXPECT_FALSE(ads_->UserConsent().has_value());
  ads_->SetHasUserConsent(false);
  EXPECT_EQ(ads_->UserConsent(), false);
  ads_->SetHasUserConsent(true);
  EXPECT_EQ(ads_->UserConsent(), true);

  ads_->ShowMediationDebugger();
  EXPECT_EQ(ads_->DebuggerShownCount(), 1);

  ads_->ShowCrossPromo({3.5f, 85.0f, 30.0f, 30.0f, 0.0f});
  ASSERT_TRUE(ads_->CrossPromo().has_value());
  EXPECT_FLOAT_EQ(ads_->CrossPromo()->yPercent, 85.0f);
  ads_->HideCrossPromo();
  EXPECT_FALSE(ads_->CrossPromo().has_value());
}

TEST_F(AdMediationTest, EveryCommandIsTracedWithItsUnitAndTheKeyNever) {
  // Made of long runs of one letter, so that the search for "QQQQ" at the end also finds a key
  // that was cut short, as long as four letters of its first part remain.
  const std::string key = std::string(40, 'Q') + "-" + std::string(45, 'Z');
  Make();
  ads_->SetServiceKey(key);
  ads_->Initialize();
  PumpFor(0.2);
  ads_->SetHasUserConsent(true);
  ads_->CreateBanner(kBanner, BannerPosition::kBottomCenter);
  ads_->SetBannerBackgroundColor(kBanner, {});
  ads_->ShowBanner(kBanner);
  ads_->HideBanner(kBanner);
  ads_->LoadInterstitial(kInter);
  ads_->ShowInterstitial(kInter);
  ads_->LoadRewarded(kRewarded);
  ads_->ShowRewarded(kRewarded);
  ads_->ShowMediationDebugger();
  ads_->ShowCrossPromo({});
  ads_->HideCrossPromo();
  (void)ads_->IsRewardedReady(kRewarded);
  (void)ads_->GetVariable("ad_start", "");

  std::vector<std::string> ops;
  for (const auto& record : trace_.Of("ad")) {
    // Exactly two fields, op and unit, so a command cannot slip anything else, such as the key,
    // into its record. Commands without a unit record an empty one, hence "init/" below.
    ASSERT_EQ(record.size(), 2u) << record.dump();
    ops.push_back(record.at("op").get<std::string>() + "/" + record.at("unit").get<std::string>());
  }
  const std::string b = kBanner, i = kInter, r = kRewarded;
  // The list follows the order of the calls. IsRewardedReady and GetVariable are called as well
  // but leave no record, since they only ask.
  EXPECT_THAT(ops, ElementsAre("service_key/", "init/", "consent/", "banner_create/" + b, "banner_color/" + b,
                               "banner_show/" + b, "banner_hide/" + b, "inter_load/" + i, "inter_show/" + i,
                               "rv_load/" + r, "rv_show/" + r, "debugger/", "cross_promo_show/",
                               "cross_promo_hide/"));
  EXPECT_EQ(trace_.Everything().find("QQQQ"), std::string::npos);
}

TEST_F(AdMediationTest, AHandlerMayCallTheServiceFromInsideAnEvent) {
  // The game reloads from the display-failed and hidden handlers.
  Start();
  LoadBoth();
  // The handler starts a load while Pump is still delivering the hidden event, so the service has
  // to accept new work in the middle of a delivery. The 2 s below cover the display, the hiding
  // and this new load.
  Connection reload =
      ads_->onInterstitialHidden.Attach([this](const std::string& unit) { ads_->LoadInterstitial(unit); });
  ads_->ShowInterstitial(kInter);
  PumpFor(2.0);
  EXPECT_TRUE(ads_->IsInterstitialReady(kInter));
  EXPECT_THAT(events_,
              ElementsAre(std::string("inter_displayed:") + kInter, std::string("inter_hidden:") + kInter,
                          std::string("inter_loaded:") + kInter));
}

}  // namespace
}  // namespace engine::services
