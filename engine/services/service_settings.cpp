/*
 * Builds the service settings in layers: the built-in values, then settings files, then
 * environment variables, each overwriting just the values it supplies. Both outside sources store
 * values through Setter, so the same checks hold whichever one a value came from. A bad value ends
 * loading with an error that names its key or variable, and the caller never receives a
 * half-filled result.
 */
#include "engine/services/service_settings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/data_dir.h"
#include "engine/core/json_read.h"
#include "engine/services/address_opener.h"
#include "engine/services/config_json.h"

namespace engine::services {
namespace {
constexpr std::string_view kPlaceholderKey =
    "torvex-simulated-ad-service-key-placeholder-not-a-real-account-00000000000000000000000";
// BuiltIn() stores the placeholder without going through Setter, so the length that
// IsValidAdServiceKey demands is checked here at compile time.
static_assert(kPlaceholderKey.size() == 86);

bool IsHexLower(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Checks one value and stores it; `where` names the file key or the environment variable.
struct Setter {
  // Goes into every error message, so it must name the source of the value and never hold the
  // value itself.
  std::string where;

  // The field is written after the check passes, so a rejected value leaves the earlier layer's
  // one in place. The message is fixed text because the key is secret; do not add the value to it.
  void Key(std::string& field, std::string value) const {
    if (!IsValidAdServiceKey(value))
      detail::Fail(where, "the ad service key must be 86 letters, digits or hyphens");
    field = std::move(value);
  }
  void UnitId(std::string& field, std::string value) const {
    if (!IsValidAdUnitId(value))
      detail::Fail(where, "an ad unit id must be 16 lower-case hexadecimal digits");
    field = std::move(value);
  }
  void AppToken(std::string& field, std::string value) const {
    if (!IsValidAttributionAppToken(value))
      detail::Fail(where, "the app token must be 12 lower-case letters");
    field = std::move(value);
  }
  // The geolocation answer decides what the game shows, so it must come over https; plain http is
  // only for a server on this machine (the test and scenario servers).
  void GeoAddress(std::string& field, std::string value) const {
    if (!IsAcceptableGeoLookupUrl(value)) {
      detail::Fail(where, "expected an https:// address (http:// only for 127.0.0.1 or localhost)");
    }
    field = std::move(value);
  }
  void StoreAddress(std::string& field, std::string value) const {
    if (!IsOpenableAddress(value)) {
      detail::Fail(where, "expected an http, https, market or itms-apps address");
    }
    field = std::move(value);
  }
  void Mode(AddressMode& field, const std::string& value) const {
    if (value == "headless") {
      field = AddressMode::kHeadless;
    } else if (value == "desktop") {
      field = AddressMode::kDesktop;
    } else {
      detail::Fail(where, "expected \"headless\" or \"desktop\"");
    }
  }
};

// Writes straight into `settings` key by key, so a bad key can throw after earlier keys were
// stored. That does no harm while callers pass a local object that the exception discards.
void ApplyFile(ServiceSettings& settings, const std::filesystem::path& file) {
  const std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) detail::Fail(name, "cannot be read");
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  nlohmann::json root;
  try {
    root = ParseJsonText(bytes, name);
  } catch (const ContentError& e) {
    // Translated so that callers have one error type to catch for both malformed JSON and bad
    // values.
    detail::Fail(name, "is not valid JSON: " + e.message());
  }
  detail::RequireObject(root, name);
  // A misspelt key fails here instead of being ignored and silently leaving the lower layer's
  // value in force. A new setting must be added to this list as well as read below.
  detail::RejectUnknownKeys(
      root, name,
      {"adServiceKey", "adUnits", "attributionAppToken", "geoLookupUrl", "storePageAddress", "addressMode"});
  auto text = [&](const nlohmann::json& object, const std::string& path, const char* key) {
    return detail::ReadText(object.at(key), detail::KeyPath(path, key));
  };
  auto at = [&](const char* key) { return Setter{detail::KeyPath(name, key)}; };

  if (root.contains("adServiceKey")) {
    // Read without the shared helper so a mistyped key never appears in the message.
    const auto& key = root.at("adServiceKey");
    if (!key.is_string()) detail::Fail(detail::KeyPath(name, "adServiceKey"), "expected text");
    at("adServiceKey").Key(settings.adServiceKey, key.get<std::string>());
  }
  if (root.contains("adUnits")) {
    const std::string path = detail::KeyPath(name, "adUnits");
    const auto& units = root.at("adUnits");
    detail::RequireObject(units, path);
    detail::RejectUnknownKeys(units, path, {"banner", "interstitial", "rewarded"});
    // Each key is paired with a pointer to the field it fills. Units the file leaves out keep
    // their earlier value: with only "banner" given, the interstitial and rewarded ids stay as
    // they were.
    for (auto [key, field] : {std::pair{"banner", &settings.adUnits.banner},
                              std::pair{"interstitial", &settings.adUnits.interstitial},
                              std::pair{"rewarded", &settings.adUnits.rewarded}}) {
      if (units.contains(key)) Setter{detail::KeyPath(path, key)}.UnitId(*field, text(units, path, key));
    }
  }
  if (root.contains("attributionAppToken")) {
    at("attributionAppToken").AppToken(settings.attributionAppToken, text(root, name, "attributionAppToken"));
  }
  if (root.contains("geoLookupUrl"))
    at("geoLookupUrl").GeoAddress(settings.geoLookupUrl, text(root, name, "geoLookupUrl"));
  if (root.contains("storePageAddress")) {
    at("storePageAddress").StoreAddress(settings.storePageAddress, text(root, name, "storePageAddress"));
  }
  if (root.contains("addressMode"))
    at("addressMode").Mode(settings.addressMode, text(root, name, "addressMode"));
}

// Runs last in every loader, which is what gives the environment its priority. A lookup returning
// nullopt leaves the setting alone, while an empty string would be checked like any other value
// and fail the key, id and token checks; ProcessEnvironment therefore maps empty to nullopt.
void ApplyEnvironment(ServiceSettings& settings, const EnvironmentLookup& environment) {
  if (auto v = environment("TORVEX_AD_SERVICE_KEY"))
    Setter{"TORVEX_AD_SERVICE_KEY"}.Key(settings.adServiceKey, *v);
  if (auto v = environment("TORVEX_AD_UNIT_BANNER"))
    Setter{"TORVEX_AD_UNIT_BANNER"}.UnitId(settings.adUnits.banner, *v);
  if (auto v = environment("TORVEX_AD_UNIT_INTER")) {
    Setter{"TORVEX_AD_UNIT_INTER"}.UnitId(settings.adUnits.interstitial, *v);
  }
  if (auto v = environment("TORVEX_AD_UNIT_REWARDED")) {
    Setter{"TORVEX_AD_UNIT_REWARDED"}.UnitId(settings.adUnits.rewarded, *v);
  }
  if (auto v = environment("TORVEX_ATTRIBUTION_APP_TOKEN")) {
    Setter{"TORVEX_ATTRIBUTION_APP_TOKEN"}.AppToken(settings.attributionAppToken, *v);
  }
  if (auto v = environment("TORVEX_GEO_LOOKUP_URL"))
    Setter{"TORVEX_GEO_LOOKUP_URL"}.GeoAddress(settings.geoLookupUrl, *v);
  if (auto v = environment("TORVEX_STORE_PAGE_ADDRESS")) {
    Setter{"TORVEX_STORE_PAGE_ADDRESS"}.StoreAddress(settings.storePageAddress, *v);
  }
  if (auto v = environment("TORVEX_ADDRESS_MODE"))
    Setter{"TORVEX_ADDRESS_MODE"}.Mode(settings.addressMode, *v);
}
}  // namespace

// These values bypass Setter, so an edit here must keep to the shapes the IsValid functions
// accept: 16 lower-case hexadecimal digits for each unit id and 12 lower-case letters for the
// token.
ServiceSettings ServiceSettings::BuiltIn() {
  ServiceSettings settings;
  settings.adServiceKey = std::string(kPlaceholderKey);
  settings.adUnits = {"7a1e0000000000b1", "7a1e0000000000c1", "7a1e0000000000d1"};
  settings.attributionAppToken = "torvexsimapp";
  settings.geoLookupUrl = "https://ipwho.is/";
  settings.storePageAddress = "market://details?id=com.torvex.game";
  settings.addressMode = AddressMode::kHeadless;
  return settings;
}

std::optional<std::string> ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // Setting a variable to nothing therefore cannot blank out a value from the file; it acts as if
  // the variable were unset.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

ServiceSettings LoadServiceSettings(const std::filesystem::path& file, bool fileRequired,
                                    const EnvironmentLookup& environment) {
  ServiceSettings settings = ServiceSettings::BuiltIn();
  std::error_code error;
  // The error_code overload keeps exists() from throwing: a path that cannot be examined counts as
  // absent, which is an error just when fileRequired is set.
  const bool exists = !file.empty() && std::filesystem::exists(file, error);
  if (exists) {
    ApplyFile(settings, file);
  } else if (fileRequired) {
    detail::Fail(file.string(), "settings file not found");
  }
  ApplyEnvironment(settings, environment);
  return settings;
}

ServiceSettings LoadServiceSettings(const std::vector<std::filesystem::path>& files,
                                    const EnvironmentLookup& environment) {
  ServiceSettings settings = ServiceSettings::BuiltIn();
  // Order matters: a later file overrides an earlier one key by key. If the first sets addressMode
  // and geoLookupUrl and the second only geoLookupUrl, the first file's addressMode survives.
  for (const auto& file : files) {
    std::error_code error;
    if (!file.empty() && std::filesystem::exists(file, error)) ApplyFile(settings, file);
  }
  ApplyEnvironment(settings, environment);
  return settings;
}

ServiceSettings LoadServiceSettings(const EnvironmentLookup& environment) {
  const auto& dir = DataDir();
  // An empty path tells the overload above that there is no file, and `false` makes a missing one
  // acceptable.
  return LoadServiceSettings(dir.empty() ? std::filesystem::path() : dir / "services.json", false,
                             environment);
}

bool IsAcceptableGeoLookupUrl(std::string_view url) {
  if (url.rfind("https://", 0) == 0) return url.size() > 8;
  for (std::string_view local :
       {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"}) {
    if (url.rfind(local, 0) == 0) return true;
  }
  return false;
}

bool IsValidAdServiceKey(std::string_view key) {
  if (key.size() != 86) return false;
  for (char c : key) {
    if (!IsLetterOrDigit(c) && c != '-') return false;
  }
  return true;
}

bool IsValidAdUnitId(std::string_view id) {
  if (id.size() != 16) return false;
  for (char c : id) {
    if (!IsHexLower(c)) return false;
  }
  return true;
}

bool IsValidAttributionAppToken(std::string_view token) {
  if (token.size() != 12) return false;
  for (char c : token) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

}  // namespace engine::services
