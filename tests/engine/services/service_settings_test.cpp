/*
 * Checks how service settings are built up in layers: built-in values first, then JSON files, then
 * environment variables, with the later layer winning key by key. Values are checked for their
 * shape, and a bad one throws ServiceConfigError naming the file and key or the variable. The
 * tests pass in a lookup made by Env in place of the process environment, so variables set on the
 * machine cannot change the result. Files are written to a temporary data folder, where the loader
 * also finds services.json when it is given no path.
 */
#include "engine/services/service_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/services/service_config_error.h"
#include "service_test_support.h"

namespace engine::services {
namespace {
using ::testing::HasSubstr;
using ::testing::Not;

// Two different keys of valid shape, so a test can tell which layer won. The second has 40 + 1 +
// 45 = 86 characters and includes a dash.
const std::string kKey(86, 'K');
const std::string kOtherKey = std::string(40, 'a') + "-" + std::string(45, '7');

EnvironmentLookup Env(std::map<std::string, std::string> values) {
  // The lambda owns the map, so the lookup stays usable after Env returns. A name that is not in
  // the map gives nullopt, which keeps an unset variable distinct from one set to an empty text.
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

const EnvironmentLookup kNoEnvironment = Env({});

class ServiceSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path WriteFile(const std::string& text) {
    const auto path = dir_.Path() / "services.json";
    // Opening the stream truncates the file, so repeated calls in one test do not mix their texts.
    // The temporary closes at the end of the statement, before the loader reads the file.
    std::ofstream(path) << text;
    return path;
  }
  // Turns the outcome into text that matchers can inspect. If the settings are accepted it returns
  // "no error", which matches none of the expected messages and so fails the test visibly.
  std::string ErrorOf(const std::string& fileText, const EnvironmentLookup& env = kNoEnvironment) {
    try {
      LoadServiceSettings(WriteFile(fileText), true, env);
    } catch (const ServiceConfigError& error) {
      return error.what();
    }
    return "no error";
  }

  // Also acts as the data folder for the LoadServiceSettings overload that takes just an
  // environment.
  testing::TempDataDir dir_;
};

TEST_F(ServiceSettingsTest, BuiltInPlaceholdersHaveTheShapeOfRealValues) {
  const ServiceSettings settings = ServiceSettings::BuiltIn();
  EXPECT_TRUE(IsValidAdServiceKey(settings.adServiceKey));
  EXPECT_TRUE(IsValidAdUnitId(settings.adUnits.banner));
  EXPECT_TRUE(IsValidAdUnitId(settings.adUnits.interstitial));
  EXPECT_TRUE(IsValidAdUnitId(settings.adUnits.rewarded));
  EXPECT_TRUE(IsValidAttributionAppToken(settings.attributionAppToken));
  EXPECT_EQ(settings.addressMode, AddressMode::kHeadless);
  // The three units are told apart by the service.
  EXPECT_NE(settings.adUnits.banner, settings.adUnits.interstitial);
  EXPECT_NE(settings.adUnits.interstitial, settings.adUnits.rewarded);
}

TEST_F(ServiceSettingsTest, ShapesOfKeysIdsAndTokens) {
  EXPECT_TRUE(IsValidAdServiceKey(kOtherKey));
  // One character short of 86. The next key has the full length but ends in an underscore, so it
  // must fail on the character alone.
  EXPECT_FALSE(IsValidAdServiceKey(std::string(85, 'a')));
  EXPECT_FALSE(IsValidAdServiceKey(std::string(85, 'a') + "_"));
  EXPECT_TRUE(IsValidAdUnitId("0123456789abcdef"));
  // An id is 16 lower-case hexadecimal digits. The three refusals break one rule each: upper case,
  // 15 digits, and a "g".
  EXPECT_FALSE(IsValidAdUnitId("0123456789ABCDEF"));
  EXPECT_FALSE(IsValidAdUnitId("0123456789abcde"));
  EXPECT_FALSE(IsValidAdUnitId("0123456789abcdeg"));
  EXPECT_TRUE(IsValidAttributionAppToken("abcdefghijkl"));
  // A token is 12 lower-case letters; one refusal contains a digit and the other has 13 letters.
  EXPECT_FALSE(IsValidAttributionAppToken("abcdefghijk1"));
  EXPECT_FALSE(IsValidAttributionAppToken("abcdefghijklm"));
}

TEST_F(ServiceSettingsTest, FileOverridesBuiltInsAndEnvironmentOverridesFile) {
  // The raw string stops right after the quote that opens the key's value. kKey is joined on, and
  // the next piece begins with the closing quote.
  const auto file = WriteFile(R"({
    "adServiceKey": ")" + kKey +
                              R"(",
    "adUnits": {"banner": "aaaaaaaaaaaaaaaa", "interstitial": "bbbbbbbbbbbbbbbb"},
    "attributionAppToken": "filetokenabc",
    "geoLookupUrl": "http://127.0.0.1:9/json",
    "storePageAddress": "itms-apps://itunes.apple.com/app/id1",
    "addressMode": "desktop"})");
  const ServiceSettings settings = LoadServiceSettings(file, true,
                                                       Env({{"TORVEX_AD_SERVICE_KEY", kOtherKey},
                                                            {"TORVEX_AD_UNIT_INTER", "cccccccccccccccc"},
                                                            {"TORVEX_ADDRESS_MODE", "headless"}}));

  EXPECT_EQ(settings.adServiceKey, kOtherKey);
  EXPECT_EQ(settings.adUnits.banner, "aaaaaaaaaaaaaaaa");
  EXPECT_EQ(settings.adUnits.interstitial, "cccccccccccccccc");
  // Given in neither the file nor the environment. The file's adUnits object replaces just the
  // units it lists, so the built-in rewarded id survives.
  EXPECT_EQ(settings.adUnits.rewarded, ServiceSettings::BuiltIn().adUnits.rewarded);
  EXPECT_EQ(settings.attributionAppToken, "filetokenabc");
  EXPECT_EQ(settings.geoLookupUrl, "http://127.0.0.1:9/json");
  EXPECT_EQ(settings.storePageAddress, "itms-apps://itunes.apple.com/app/id1");
  EXPECT_EQ(settings.addressMode, AddressMode::kHeadless);
}

TEST_F(ServiceSettingsTest, TheDataFolderFileIsOptional) {
  // No services.json has been written yet, so the built-in values stand. The same call picks the
  // file up once it exists.
  const ServiceSettings none = LoadServiceSettings(kNoEnvironment);
  EXPECT_EQ(none.adServiceKey, ServiceSettings::BuiltIn().adServiceKey);

  WriteFile(R"({"adUnits": {"rewarded": "dddddddddddddddd"}})");
  EXPECT_EQ(LoadServiceSettings(kNoEnvironment).adUnits.rewarded, "dddddddddddddddd");
}

TEST_F(ServiceSettingsTest, AMissingRequiredFileIsAnError) {
  const auto missing = dir_.Path() / "nowhere.json";
  EXPECT_THAT([&] { LoadServiceSettings(missing, true, kNoEnvironment); },
              ::testing::ThrowsMessage<ServiceConfigError>(HasSubstr("nowhere.json")));
  // The same missing path is accepted when the second argument, which makes the file required, is
  // false.
  EXPECT_NO_THROW(LoadServiceSettings(missing, false, kNoEnvironment));
}

TEST_F(ServiceSettingsTest, BadFileValuesNameTheFileAndKey) {
  // The file name and the path of the key are joined with dots, as in
  // "services.json.adUnits.banner". Text that cannot be parsed has no key to name, so the message
  // stops at the file.
  EXPECT_THAT(ErrorOf("{ not json"), HasSubstr("services.json: is not valid JSON"));
  EXPECT_THAT(ErrorOf(R"({"adUnit": {}})"), HasSubstr("services.json.adUnit: unknown key"));
  EXPECT_THAT(ErrorOf(R"({"adUnits": {"banner": "XYZ"}})"), HasSubstr("services.json.adUnits.banner: "));
  EXPECT_THAT(ErrorOf(R"({"adUnits": {"popup": "aaaaaaaaaaaaaaaa"}})"),
              HasSubstr("adUnits.popup: unknown key"));
  EXPECT_THAT(ErrorOf(R"({"attributionAppToken": "Token"})"), HasSubstr("attributionAppToken: "));
  EXPECT_THAT(ErrorOf(R"({"geoLookupUrl": "ftp://x"})"), HasSubstr("geoLookupUrl: "));
  // The delimiter j is needed because the value contains a closing parenthesis followed by a
  // quote, which would end a plain raw string too early.
  EXPECT_THAT(ErrorOf(R"j({"storePageAddress": "javascript:alert(1)"})j"), HasSubstr("storePageAddress: "));
  EXPECT_THAT(ErrorOf(R"({"addressMode": "browser"})"), HasSubstr("addressMode: "));
}

TEST_F(ServiceSettingsTest, AMalformedServiceKeyIsNeverRepeated) {
  // Has 7 + 70 + 1 = 78 characters and so the wrong shape. The "secret-" at the front is a marker:
  // if a message quoted the value, even cut short after its start, the search would find it.
  const std::string almost = "secret-" + std::string(70, 'x') + "!";
  const std::string fromFile = ErrorOf(R"({"adServiceKey": ")" + almost + R"("})");
  EXPECT_THAT(fromFile, HasSubstr("adServiceKey"));
  EXPECT_THAT(fromFile, Not(HasSubstr("secret-")));

  std::string fromEnvironment;
  try {
    // With an empty path and no required file, the environment is the one source that can cause
    // the error.
    LoadServiceSettings({}, false, Env({{"TORVEX_AD_SERVICE_KEY", almost}}));
  } catch (const ServiceConfigError& error) {
    fromEnvironment = error.what();
  }
  EXPECT_THAT(fromEnvironment, HasSubstr("TORVEX_AD_SERVICE_KEY"));
  EXPECT_THAT(fromEnvironment, Not(HasSubstr("secret-")));
}

TEST_F(ServiceSettingsTest, BadEnvironmentValuesNameTheVariable) {
  // The variable for the service key is missing here because the test above covers it, with the
  // added rule that its value is not shown. "bad value" contains a blank and fits none of the
  // shapes.
  for (const char* name : {"TORVEX_AD_UNIT_BANNER", "TORVEX_AD_UNIT_INTER", "TORVEX_AD_UNIT_REWARDED",
                           "TORVEX_ATTRIBUTION_APP_TOKEN", "TORVEX_GEO_LOOKUP_URL",
                           "TORVEX_STORE_PAGE_ADDRESS", "TORVEX_ADDRESS_MODE"}) {
    EXPECT_THAT(
        [&] {
          LoadServiceSettings({}, false, Env({{name, "bad value"}}));
        },
        ::testing::ThrowsMessage<ServiceConfigError>(HasSubstr(name)));
  }
}

}  // namespace
}  // namespace engine::services

namespace engine::services {
namespace {

TEST(GeoLookupAddress, OnlyHttpsOrThisMachine) {
  struct Case {
    const char* url;
    bool accepted;
  };
  for (const Case c :
       {Case{"https://ipwho.is/", true}, Case{"https://", false}, Case{"http://ip-api.com/json/", false},
        Case{"http://127.0.0.1:8080/json/", true}, Case{"http://localhost/json", true},
        Case{"http://127.0.0.1.example.com/", false}, Case{"ftp://127.0.0.1/", false}}) {
    EXPECT_EQ(IsAcceptableGeoLookupUrl(c.url), c.accepted) << c.url;
  }
}

class ServiceSettingsLayersTest : public ::testing::Test {
 protected:
  testing::TempDataDir dir_;
};

TEST_F(ServiceSettingsLayersTest, TheDataDirectoryOverridesTheGameDefaultsAndTheEnvironmentBoth) {
  const auto defaults = dir_.Path() / "defaults.json";
  const auto player = dir_.Path() / "player.json";
  std::ofstream(defaults)
      << R"({"storePageAddress": "market://details?id=a", "geoLookupUrl": "https://a.example/"})";
  std::ofstream(player) << R"({"geoLookupUrl": "https://b.example/"})";
  // Files are listed from lowest to highest priority, and the absent one is skipped. geoLookupUrl
  // goes from a.example to b.example through the second file; storePageAddress is set to id=a by
  // the first file and to id=c by the environment; the banner id appears in no layer and stays
  // built in.
  const ServiceSettings settings =
      LoadServiceSettings({defaults, player, dir_.Path() / "absent.json"},
                          Env({{"TORVEX_STORE_PAGE_ADDRESS", "market://details?id=c"}}));
  EXPECT_EQ(settings.geoLookupUrl, "https://b.example/");
  EXPECT_EQ(settings.storePageAddress, "market://details?id=c");
  EXPECT_EQ(settings.adUnits.banner, ServiceSettings::BuiltIn().adUnits.banner);
}

}  // namespace
}  // namespace engine::services
