// The consent flow's states and buttons, and the region check's answers.
#include <chrono>
#include <optional>

#include <gmock/gmock.h>

#include "engine/services/loopback_server.h"
#include "engine/ui/slider.h"
#include "game/services/adjust_manager.h"
#include "game/services/gdpr_manager.h"
#include "game/services/location_handler.h"
#include "tests/game/services/services_test_support.h"

namespace {

using engine::services::ConsentDialogState;
using Torvex::GDPRManager;
using Torvex::SaveManager;

// Builds the consent screen with its five panels and two sliders beside an ad manager and an
// attribution manager. Tests store earlier answers, start the flow in a chosen consent state,
// press its buttons through direct calls, and then read the panel, banner, consent flag and
// attribution.
class ConsentTest : public services_test::ServicesTest {
 protected:
  // The two instance pointers are static and would otherwise still refer to objects of this test's
  // world when the next one begins.
  void TearDown() override {
    GDPRManager::instance = nullptr;
    Torvex::AdjustManager::instance = nullptr;
    ServicesTest::TearDown();
  }
  // The pointer is dropped first because it refers to an object in the world being replaced. Start
  // must run again before any helper that reads the panels.
  void Restart() {
    gdpr = nullptr;
    ServicesTest::Restart();
  }
  // Stored answers must be written before this call, because the flow acts on them while it
  // starts. A failed wait in here returns only from Start, not from the test that called it.
  void Start(ConsentDialogState state) {
    engine::services::PlatformOptions options;
    options.ads.consentDialog = state;
    Platform(options);
    AddAds();
    world->CreateObject("Adjust").AddComponent<Torvex::AdjustManager>();
    gdpr = &world->CreateObject("GDPRManager").AddComponent<GDPRManager>();
    gdpr->bg = &world->CreateObject("Background", &gdpr->gameObject());
    // The panels are numbered from 1 on screen but from 0 in the list, so the sliders placed under
    // index 2 belong to panel 3.
    for (int i = 0; i < 5; ++i) {
      auto& panel = world->CreateObject("Panel" + std::to_string(i + 1), &gdpr->gameObject());
      panel.SetActive(false);
      gdpr->canvases.push_back(&panel);
    }
    gdpr->bg->SetActive(false);
    auto slider = [&](const char* name) {
      auto& s = world->CreateObject(name, gdpr->canvases[2].Get()).AddComponent<engine::Slider>();
      s.SetWholeNumbers(true);
      return &s;
    };
    gdpr->analyticsSlider = slider("Analytics");
    gdpr->advertisingSlider = slider("Advertising");
    // The flow is only worth checking once the ad service has started, so that is waited for
    // first. The extra frame then lets the components react to it.
    ASSERT_TRUE(StepUntil([&] { return Service().IsInitialized(); }, 2));
    Frames(1);
  }
  // The lowest active panel wins, so a second panel left open by mistake behind it would not be
  // noticed here.
  int Shown() const {  // the panel shown (1–5), 0 for none
    for (std::size_t i = 0; i < gdpr->canvases.size(); ++i)
      if (gdpr->canvases[i]->activeSelf()) return static_cast<int>(i) + 1;
    return 0;
  }
  bool BannerShown() const { return Service().IsBannerShown(ads->bannerAdUnitId); }
  bool AttributionStarted() const { return engine::services::Platform::Get().GetAttribution().IsStarted(); }

  GDPRManager* gdpr = nullptr;
};

TEST_F(ConsentTest, TheSituationAtStartDecidesPanelsBannerConsentAndAttribution) {
  struct Case {
    const char* name;
    ConsentDialogState state;
    int firstShown, analytics, advertising;
    int panel;
    bool banner;
    // Three outcomes are possible: no flag was ever passed to the ad service, or it was passed as
    // true or as false. Empty is therefore not the same as refused.
    std::optional<bool> consentFlag;
    bool attribution;
  };
  // When consent applies, the flag follows the advertising answer and attribution follows the
  // analytics answer. With analytics refused and advertising given, the flag is true and
  // attribution stays off. The first panel returns unless both were given on an earlier run.
  const Case cases[] = {
      {"does not apply", ConsentDialogState::kDoesNotApply, 0, 1, 1, 0, true, std::nullopt, true},
      {"undetermined", ConsentDialogState::kUnknown, 0, 1, 1, 0, true, std::nullopt, true},
      {"applies, first run", ConsentDialogState::kApplies, 0, 1, 1, 1, false, std::nullopt, false},
      {"applies, analytics refused before", ConsentDialogState::kApplies, 1, 0, 1, 1, false, true, false},
      {"applies, advertising refused before", ConsentDialogState::kApplies, 1, 1, 0, 1, false, false, true},
      {"applies, both given before", ConsentDialogState::kApplies, 1, 1, 1, 0, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveManager::SetFirstConsentShown(c.firstShown);
    SaveManager::SetAnalyticsSupportConsent(c.analytics);
    SaveManager::SetAdvertisingConsent(c.advertising);
    Start(c.state);
    EXPECT_EQ(Shown(), c.panel);
    EXPECT_EQ(gdpr->bg->activeSelf(), c.panel != 0);
    EXPECT_EQ(BannerShown(), c.banner);
    EXPECT_EQ(Service().UserConsent(), c.consentFlag);
    EXPECT_EQ(AttributionStarted(), c.attribution);
    EXPECT_EQ(GDPRManager::isInEu, c.state == ConsentDialogState::kApplies);
    // Each case needs a fresh start, since the flow, the ad service and attribution keep the state
    // they reached in the previous one.
    Restart();
  }
}

// One press from the first panel has to do everything: store both answers, mark the flow as shown,
// close it, show the banner and start attribution.
TEST_F(ConsentTest, SupportingTheGameAcceptsEverythingAndClosesTheFlow) {
  Start(ConsentDialogState::kApplies);
  ASSERT_EQ(Shown(), 1);
  gdpr->SupportGame();
  EXPECT_EQ(SaveManager::AnalyticsSupportConsent(), 1);
  EXPECT_EQ(SaveManager::AdvertisingConsent(), 1);
  EXPECT_EQ(SaveManager::FirstConsentShown(), 1);
  EXPECT_EQ(Shown(), 0);
  EXPECT_FALSE(gdpr->bg->activeSelf());
  EXPECT_TRUE(BannerShown());
  EXPECT_EQ(Service().UserConsent(), std::optional<bool>(true));
  EXPECT_TRUE(AttributionStarted());
}

// The answers are independent: refusing analytics keeps attribution off, yet the advertising flag
// is still true at the end because that slider was never touched.
TEST_F(ConsentTest, RefusingAnalyticsLeadsThroughTheWarningToTheClosingNote) {
  Start(ConsentDialogState::kApplies);
  gdpr->ShowSecondCanvas();
  gdpr->ShowThirdCanvas();
  EXPECT_EQ(gdpr->analyticsSlider->value(), 1);
  gdpr->ToggleAnalytics();
  EXPECT_EQ(SaveManager::AnalyticsSupportConsent(), 0);
  EXPECT_EQ(gdpr->analyticsSlider->value(), 0);
  // With analytics at 0, accepting leads to the warning on panel 4 instead of closing, and the
  // banner stays hidden until the warning has been acknowledged.
  gdpr->Accept();
  EXPECT_EQ(Shown(), 4);
  EXPECT_FALSE(BannerShown());
  gdpr->Understand();
  EXPECT_EQ(Shown(), 5);
  EXPECT_FALSE(gdpr->bg->activeSelf());  // the closing note stands alone
  EXPECT_TRUE(BannerShown());
  EXPECT_EQ(Service().UserConsent(), std::optional<bool>(true));
  EXPECT_FALSE(AttributionStarted());
  EXPECT_EQ(SaveManager::FirstConsentShown(), 1);
}

// The flow closes twice, once through SupportGame and once through Accept, and each closing asks
// for attribution to start.
TEST_F(ConsentTest, AttributionStartsOnceHoweverOftenTheFlowCloses) {
  Start(ConsentDialogState::kApplies);
  gdpr->SupportGame();
  gdpr->ShowThirdCanvas();
  gdpr->Accept();
  auto& attribution = engine::services::Platform::Get().GetAttribution();
  EXPECT_EQ(attribution.StartRequests(), 2);
  ASSERT_TRUE(attribution.StartedWith().has_value());
  EXPECT_EQ(attribution.StartedWith()->environment, engine::services::AttributionEnvironment::kProduction);
  EXPECT_TRUE(attribution.StartedWith()->sendInBackground);
  EXPECT_TRUE(attribution.StartedWith()->allowSuppressLogLevel);
}

// --- the region check ---

class RegionTest : public services_test::ServicesTest {
 protected:
  // Runs one region check against `server` and waits (real time, not frames) for its end.
  void Check(const engine::services::LoopbackServer& server, float timeoutSeconds = 2) {
    engine::services::PlatformOptions options;
    // The lookup goes to a server on this machine, so the result depends only on the answer the
    // test prepared and not on a real network.
    options.settings.geoLookupUrl = server.Url("/json/");
    Platform(options);
    auto& handler = world->CreateObject("LocationHandler").AddComponent<Torvex::LocationHandler>();
    // Set before the first frame runs, so the check starts with this limit and not with its
    // default.
    handler.timeoutSeconds = timeoutSeconds;
    // The server answers in real time while frames pass in simulated time, so the loop is bounded
    // by a steady clock. Ten seconds is well above the timeouts used here, so reaching it means
    // the check is stuck.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (world->GetModule<engine::Input>() != nullptr && std::chrono::steady_clock::now() < deadline &&
           !IsDone(handler)) {
      Frames(1);
    }
    ASSERT_TRUE(IsDone(handler)) << "the region check never ended";
  }
  static bool IsDone(const Torvex::LocationHandler& handler) { return handler.Done(); }
  bool NetworkErrorLogged() const {
    for (const auto& r : trace.Of("log"))
      if (r.fields.at("text") == "network error") return true;
    return false;
  }
};

// Only "China" and "china" count: neither all capitals nor a longer name that begins the same way
// is a match. A missing country, a number in its place, broken JSON and a JSON array all leave
// blood on.
TEST_F(RegionTest, OnlyTheExactNamesOfChinaSwitchBloodOff) {
  struct Case {
    const char* body;
    int bloodOn;
  };
  for (const Case c :
       {Case{R"({"country": "China", "status": "success"})", 0}, Case{R"({"country": "china"})", 0},
        Case{R"({"country": "CHINA"})", 1}, Case{R"({"country": "Chinatown"})", 1},
        Case{R"({"country": "Germany", "lat": 52.5})", 1}, Case{R"({"status": "fail"})", 1},
        Case{R"({"country": 7})", 1}, Case{"not json at all", 1}, Case{R"(["China"])", 1}}) {
    // Switched on again for every body, because the first two cases turn it off and would make the
    // later ones meaningless.
    SaveManager::SetBloodOn(1);
    auto server = engine::services::LoopbackServer::Answering(200, c.body);
    Check(*server);
    EXPECT_EQ(SaveManager::BloodOn(), c.bloodOn) << c.body;
    // A body that cannot be used is still an answer from the server, so it must not be logged as a
    // network error.
    EXPECT_FALSE(NetworkErrorLogged()) << c.body;
    Restart();
  }
}

// Two ways of getting no answer, a refused connection and a server that never replies, must end
// alike: the setting is kept and the error is logged.
TEST_F(RegionTest, ANetworkErrorOrATimeoutChangesNothingAndIsLogged) {
  for (bool silent : {false, true}) {
    SaveManager::SetBloodOn(1);
    auto server =
        silent ? engine::services::LoopbackServer::Silent() : engine::services::LoopbackServer::Refusing();
    // The silent server can only end through the timeout, so a short one of 0.3 s keeps the test
    // quick.
    Check(*server, 0.3f);
    EXPECT_EQ(SaveManager::BloodOn(), 1) << silent;
    EXPECT_TRUE(NetworkErrorLogged()) << silent;
    Restart();
  }
}

}  // namespace
