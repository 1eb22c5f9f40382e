/*
 * Checks how the ads, remote variable and geo parts of a scenario turn from JSON into typed
 * values. The parsers receive JSON that is already parsed, so they deal with keys, types and
 * ranges and not with syntax. Missing ads keys keep their defaults, while a value that does not
 * fit throws ServiceConfigError with the path of the key in its message.
 */
#include "engine/services/ads_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/services/loopback_server.h"
#include "engine/services/service_config_error.h"

namespace engine::services {
namespace {
using nlohmann::json;
using ::testing::AllOf;
using ::testing::HasSubstr;

TEST(AdsConfigTest, MissingKeysKeepTheDefaults) {
  const AdsConfig config = ParseAdsConfig(json::object());
  EXPECT_EQ(config.consentDialog, ConsentDialogState::kDoesNotApply);
  EXPECT_TRUE(config.interstitial.fill);
  EXPECT_EQ(config.interstitial.display, InterstitialDisplay::kOk);
  EXPECT_TRUE(config.rewarded.fill);
  EXPECT_DOUBLE_EQ(config.rewarded.watchSeconds, 1.0);
  EXPECT_EQ(config.rewarded.outcome, RewardedOutcome::kReward);
}

// Each value in the first scenario differs from its default, so a key that is accepted but not
// stored makes the test fail.
TEST(AdsConfigTest, ReadsEveryKey) {
  const AdsConfig config = ParseAdsConfig(json::parse(R"({
    "consentDialog": 1,
    "interstitial": {"fill": false, "display": "late"},
    "rewarded": {"fill": false, "watchSeconds": 2.5, "outcome": "close_early"}})"));
  EXPECT_EQ(config.consentDialog, ConsentDialogState::kApplies);
  EXPECT_FALSE(config.interstitial.fill);
  EXPECT_EQ(config.interstitial.display, InterstitialDisplay::kLate);
  EXPECT_FALSE(config.rewarded.fill);
  EXPECT_DOUBLE_EQ(config.rewarded.watchSeconds, 2.5);
  EXPECT_EQ(config.rewarded.outcome, RewardedOutcome::kCloseEarly);

  // An explicit 0 means kUnknown, which is not the same as leaving the key out: that gives
  // kDoesNotApply.
  EXPECT_EQ(ParseAdsConfig(json::parse(R"({"consentDialog": 0})")).consentDialog,
            ConsentDialogState::kUnknown);
  EXPECT_EQ(ParseAdsConfig(json::parse(R"({"rewarded": {"outcome": "fail_display"}})")).rewarded.outcome,
            RewardedOutcome::kFailDisplay);
  EXPECT_EQ(ParseAdsConfig(json::parse(R"({"interstitial": {"display": "never"}})")).interstitial.display,
            InterstitialDisplay::kNever);
}

// One rejected input. The scenario text is the value of the ads part alone; the "ads" prefix
// expected in the message comes from the parser.
struct BadAds {
  const char* scenario;
  const char* key;     // the message names it
  const char* detail;  // and says what is wrong
};

class AdsConfigErrorTest : public ::testing::TestWithParam<BadAds> {};

TEST_P(AdsConfigErrorTest, NamesTheKeyAndTheProblem) {
  const BadAds& bad = GetParam();
  try {
    ParseAdsConfig(json::parse(bad.scenario));
    // Reached when nothing was thrown. FAIL returns from the test at once, and the text shows
    // which input was let through.
    FAIL() << "accepted " << bad.scenario;
  } catch (const ServiceConfigError& error) {
    EXPECT_THAT(error.what(), AllOf(HasSubstr(bad.key), HasSubstr(bad.detail)));
  }
}

// Values are not converted to fit: 1.5 is not cut to 1, the text "1" is not a number and 1 is not
// true. The misspelt "fil" must be reported, since otherwise fill would silently stay at its
// default.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsConfigErrorTest,
    ::testing::Values(
        BadAds{"false", "ads:", "expected an object"},
        BadAds{R"({"banner": {}})", "ads.banner:", "unknown key"},
        BadAds{R"({"consentDialog": 3})", "ads.consentDialog:", "got 3"},
        BadAds{R"({"consentDialog": "1"})", "ads.consentDialog:", "whole number"},
        BadAds{R"({"consentDialog": 1.5})", "ads.consentDialog:", "whole number"},
        BadAds{R"({"interstitial": {"display": "sometimes"}})", "ads.interstitial.display:", "\"sometimes\""},
        BadAds{R"({"interstitial": {"fil": true}})", "ads.interstitial.fil:", "unknown key"},
        BadAds{R"({"interstitial": {"fill": 1}})", "ads.interstitial.fill:", "true or false"},
        BadAds{R"({"rewarded": []})", "ads.rewarded:", "expected an object"},
        BadAds{R"({"rewarded": {"watchSeconds": -1}})", "ads.rewarded.watchSeconds:", "negative"},
        BadAds{R"({"rewarded": {"watchSeconds": "2"}})", "ads.rewarded.watchSeconds:", "number"},
        BadAds{R"({"rewarded": {"outcome": 3}})", "ads.rewarded.outcome:", "expected one of"}));

TEST(RemoteVariablesTest, ReadsTextsAndRefusesOtherValues) {
  const RemoteVariables remote =
      ParseRemoteVariables(json::parse(R"({"ad_frequency": "30", "gun_meta": ""})"));
  EXPECT_EQ(remote.at("ad_frequency"), "30");
  // An empty text is a valid value and stays distinct from a missing key, for which at() would
  // throw.
  EXPECT_EQ(remote.at("gun_meta"), "");

  EXPECT_THAT([] { ParseRemoteVariables(json::parse(R"({"ad_start": 3})")); },
              ::testing::ThrowsMessage<ServiceConfigError>(HasSubstr("remote.ad_start: expected text")));
  EXPECT_THROW(ParseRemoteVariables(json::array()), ServiceConfigError);
}

TEST(GeoAnswerTest, ReadsAnAnswerOrANetworkError) {
  // The body is JSON text inside a JSON string. Parsing the scenario removes one level of escapes,
  // and the body is then kept as text, not as an object.
  const GeoAnswer answer =
      ParseGeoAnswer(json::parse(R"({"status": 200, "body": "{\"country\": \"China\"}"})"));
  EXPECT_FALSE(answer.networkError);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, R"({"country": "China"})");
  EXPECT_TRUE(ParseGeoAnswer(json::parse(R"({"error": "network"})")).networkError);
}

TEST(GeoAnswerTest, RefusesBadValues) {
  // An error and a status exclude each other, and "network" is accepted as an error where
  // "timeout" is not. The last entry is valid JSON but a text instead of an object.
  for (const char* bad : {R"({"status": 700})", R"({"status": "200"})", R"({"error": "timeout"})",
                          R"({"error": "network", "status": 200})", R"({"body": 5})", R"("x")"}) {
    EXPECT_THAT([&] { ParseGeoAnswer(json::parse(bad)); },
                ::testing::ThrowsMessage<ServiceConfigError>(HasSubstr("geo")))
        << bad;
  }
}

}  // namespace
}  // namespace engine::services
