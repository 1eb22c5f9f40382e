#pragma once
// The platform services' build settings: the ad service key, the three ad unit ids, the attribution
// app token, the geolocation lookup address, the store page address and how addresses are opened.
// Each comes from, in rising priority: the built-in placeholder, the settings file (JSON, below),
// the environment.
//
//   { "adServiceKey": "...86 letters, digits or hyphens...",
//     "adUnits": {"banner": "16 hex", "interstitial": "16 hex", "rewarded": "16 hex"},
//     "attributionAppToken": "12 lower-case letters",
//     "geoLookupUrl": "https://...", "storePageAddress": "market://...",
//     "addressMode": "headless" | "desktop" }
//
// Environment: TORVEX_AD_SERVICE_KEY, TORVEX_AD_UNIT_BANNER, TORVEX_AD_UNIT_INTER,
// TORVEX_AD_UNIT_REWARDED, TORVEX_ATTRIBUTION_APP_TOKEN, TORVEX_GEO_LOOKUP_URL,
// TORVEX_STORE_PAGE_ADDRESS, TORVEX_ADDRESS_MODE.
//
// The service key is a secret of the ad account: it is never logged, traced or put in an error
// message. The placeholders only have the right shape; a release build sets real values.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

enum class AddressMode {
  kHeadless,  // opening an address only records it in the trace
  kDesktop,   // opening an address starts the desktop's opener (xdg-open)
};

struct AdUnitIds {
  std::string banner;
  std::string interstitial;
  std::string rewarded;
};

struct ServiceSettings {
  std::string adServiceKey;
  AdUnitIds adUnits;
  std::string attributionAppToken;
  std::string geoLookupUrl;
  std::string storePageAddress;
  AddressMode addressMode = AddressMode::kHeadless;

  static ServiceSettings BuiltIn();
};

// Reads a variable of the environment; empty values count as absent.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

// Built-in values, then `file` when it exists (when `fileRequired`, a missing file is an error),
// then the environment. Throws ServiceConfigError naming the file or variable and the key.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file, bool fileRequired,
                                    const EnvironmentLookup& environment = ProcessEnvironment);
// The same with DataDir()/services.json, which may be absent (no file when DataDir() is empty).
ServiceSettings LoadServiceSettings(const EnvironmentLookup& environment = ProcessEnvironment);
// Built-in values, then each of `files` that exists, in order (the game's defaults in content/, then
// the player's data directory), then the environment.
ServiceSettings LoadServiceSettings(const std::vector<std::filesystem::path>& files,
                                    const EnvironmentLookup& environment = ProcessEnvironment);

// https, or http to this machine only (127.0.0.1, localhost).
bool IsAcceptableGeoLookupUrl(std::string_view url);

bool IsValidAdServiceKey(std::string_view key);           // 86 letters, digits or hyphens
bool IsValidAdUnitId(std::string_view id);                // 16 lower-case hexadecimal digits
bool IsValidAttributionAppToken(std::string_view token);  // 12 lower-case letters

}  // namespace engine::services
