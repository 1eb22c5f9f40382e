/*
 * Checks the one global Platform, through which the ads, analytics, web and address services are
 * reached. Install puts a new instance in place, Get makes a headless one if there is none, and
 * Pump, called once per frame, moves time on and delivers results to callbacks. The geo tests go
 * through a loopback address and pump until the answer is there. The last tests turn scenario JSON
 * into the options a Platform is built from.
 */
#include "engine/services/platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/services/service_config_error.h"
#include "service_test_support.h"

namespace engine::services {
namespace {
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The platform is global and would carry its options and pending callbacks into the next test.
// Uninstalling in the destructor also works after a failed ASSERT, which leaves the test body
// early.
class PlatformTest : public ::testing::Test {
 protected:
  ~PlatformTest() override { Platform::Uninstall(); }
};

TEST_F(PlatformTest, GetInstallsHeadlessServicesWhenNoneWereInstalled) {
  // Makes the starting point independent of tests that ran earlier in the same process.
  Platform::Uninstall();
  EXPECT_FALSE(Platform::IsInstalled());
  Platform& platform = Platform::Get();
  EXPECT_TRUE(Platform::IsInstalled());
  // Comparing addresses shows that a second Get returns the existing platform and does not build
  // another.
  EXPECT_EQ(&Platform::Get(), &platform);
  EXPECT_EQ(platform.Settings().adServiceKey, ServiceSettings::BuiltIn().adServiceKey);
  EXPECT_EQ(platform.GetAddressOpener().Mode(), AddressMode::kHeadless);
}

TEST_F(PlatformTest, InstallReplacesThePlatformAndItsConfiguration) {
  PlatformOptions options;
  options.ads.consentDialog = ConsentDialogState::kApplies;
  options.remote = {{"ad_start", "3"}};
  Platform::Install(std::make_unique<Platform>(options));
  Platform& platform = Platform::Get();
  EXPECT_EQ(platform.GetAds().Config().consentDialog, ConsentDialogState::kApplies);

  // Nothing is merged from the options before: consentDialog goes from kApplies back to the
  // default kDoesNotApply.
  Platform::Install(std::make_unique<Platform>());
  EXPECT_NE(&Platform::Get(), &platform);
  EXPECT_EQ(Platform::Get().GetAds().Config().consentDialog, ConsentDialogState::kDoesNotApply);
}

TEST_F(PlatformTest, PumpDeliversAdAndAnalyticsResults) {
  PlatformOptions options;
  options.remote = {{"ad_frequency", "30"}};
  Platform::Install(std::make_unique<Platform>(options));
  Platform& platform = Platform::Get();
  AdMediation& ads = platform.GetAds();

  std::string variable;
  // "15" is the fallback for a variable that is not set, so receiving "30" proves that the value
  // came from the remote options.
  Connection started = ads.onInitialized.Attach(
      [&](const AdServiceConfiguration&) { variable = ads.GetVariable("ad_frequency", "15"); });
  bool analyticsReady = false;
  ads.SetServiceKey(platform.Settings().adServiceKey);
  ads.Initialize();
  platform.GetAnalytics().Initialize([&] { analyticsReady = true; });

  platform.Pump(1.0 / 60.0);
  // Empty and not "15" means that the callback has not run at all. One frame of 1/60, about 0.017
  // seconds, is too short for either service.
  EXPECT_EQ(variable, "");
  EXPECT_FALSE(analyticsReady);
  // Together with the first frame this makes 11/60, about 0.18 seconds, enough for both services
  // to report.
  for (int frame = 0; frame < 10; ++frame) platform.Pump(1.0 / 60.0);
  EXPECT_EQ(variable, "30");
  EXPECT_TRUE(analyticsReady);
}

TEST_F(PlatformTest, TheGeoAnswerIsServedOnLoopback) {
  PlatformOptions options;
  // The members are, in order, networkError, status and body.
  options.geo = GeoAnswer{false, 200, R"({"country": "china"})"};
  Platform::Install(std::make_unique<Platform>(options));
  Platform& platform = Platform::Get();
  // Just the host is fixed here. The port follows the colon and is left open, so later requests
  // must take the whole address from GeoLookupUrl.
  EXPECT_THAT(platform.GeoLookupUrl(), StartsWith("http://127.0.0.1:"));

  // Filled by the callback while PumpUntil runs. It stays empty if no answer arrives, and the
  // ASSERT then stops the test before the optional is read.
  std::optional<WebResponse> answer;
  platform.GetWeb().Get(platform.GeoLookupUrl(), 5.0,
                        [&](const WebResponse& response) { answer = response; });
  testing::PumpUntil([&] { platform.Pump(1.0 / 60.0); }, [&] { return answer.has_value(); });
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, R"({"country": "china"})");
}

TEST_F(PlatformTest, AGeoNetworkErrorMakesTheLookupFail) {
  PlatformOptions options;
  options.geo = GeoAnswer{true};
  Platform::Install(std::make_unique<Platform>(options));
  Platform& platform = Platform::Get();

  std::optional<WebResponse> answer;
  platform.GetWeb().Get(platform.GeoLookupUrl(), 5.0,
                        [&](const WebResponse& response) { answer = response; });
  testing::PumpUntil([&] { platform.Pump(1.0 / 60.0); }, [&] { return answer.has_value(); });
  ASSERT_TRUE(answer.has_value());
  // A simulated network failure still produces a response with the error set, so a caller waiting
  // for its callback is not left hanging.
  EXPECT_EQ(answer->error, WebError::kNetwork);
}

TEST_F(PlatformTest, OpenAddressFollowsTheSettings) {
  testing::TraceRecorder trace;
  Platform::Install(std::make_unique<Platform>());
  Platform& platform = Platform::Get();
  // The default store address has to pass the same filter as other addresses. The refused one
  // leaves no trace entry, hence the size of 1 below.
  EXPECT_TRUE(platform.OpenAddress(platform.StorePageAddress()));
  EXPECT_FALSE(platform.OpenAddress("javascript:void(0)"));
  ASSERT_EQ(trace.Of("url").size(), 1u);
  EXPECT_THAT(trace.Of("url")[0].at("address").get<std::string>(), HasSubstr("market://"));
}

TEST(PlatformOptionsTest, ReadsTheServiceKeysOfAScenario) {
  // "start" is not a service key and is passed over, whereas an unknown key inside "ads" is an
  // error.
  const auto scenario = nlohmann::json::parse(R"({
    "start": "Level1",
    "ads": {"consentDialog": 1, "rewarded": {"outcome": "close_early"}},
    "remote": {"gun_meta": "0"},
    "geo": {"error": "network"}})");
  const PlatformOptions options = PlatformOptionsFromScenario(scenario);
  EXPECT_EQ(options.ads.consentDialog, ConsentDialogState::kApplies);
  EXPECT_EQ(options.ads.rewarded.outcome, RewardedOutcome::kCloseEarly);
  EXPECT_EQ(options.remote.at("gun_meta"), "0");
  ASSERT_TRUE(options.geo.has_value());
  EXPECT_TRUE(options.geo->networkError);

  // "ads": false is accepted and leaves the ads configuration at its defaults. A missing "geo"
  // gives an empty optional, not a default answer.
  const PlatformOptions none = PlatformOptionsFromScenario(nlohmann::json::parse(R"({"ads": false})"));
  EXPECT_EQ(none.ads.consentDialog, ConsentDialogState::kDoesNotApply);
  EXPECT_FALSE(none.geo.has_value());
}

TEST(PlatformOptionsTest, BadServiceKeysAreReportedByName) {
  // true is refused although false is allowed, because it would not say how the ads should behave.
  // The nested cases must report the full path, so a scenario's author can find the key.
  for (const auto& [scenario, key] : std::vector<std::pair<const char*, const char*>>{
           {R"({"ads": true})", "ads: expected an object or false"},
           {R"({"ads": {"rewarded": {"outcome": "maybe"}}})", "ads.rewarded.outcome"},
           {R"({"remote": {"ad_start": 1}})", "remote.ad_start"},
           {R"({"geo": {"status": "ok"}})", "geo.status"}}) {
    EXPECT_THAT([&] { PlatformOptionsFromScenario(nlohmann::json::parse(scenario)); },
                ::testing::ThrowsMessage<ServiceConfigError>(HasSubstr(key)))
        << scenario;
  }
}

}  // namespace
}  // namespace engine::services
