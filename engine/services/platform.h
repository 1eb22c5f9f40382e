#pragma once
// The platform services of one run, owned together: ad mediation, social analytics, attribution,
// web GET, haptics and opening addresses, with their settings. Game code reaches them through
// Platform::Get(); the front-end (or a test) installs the platform it wants first. The frame loop
// calls Pump() once per frame, and every service result and event is delivered from there, on the
// main thread.
//
// Everything here is for the main thread only. Do not Install() or Uninstall() from inside a
// service callback.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/ad_mediation.h"
#include "engine/services/address_opener.h"
#include "engine/services/ads_config.h"
#include "engine/services/analytics.h"
#include "engine/services/attribution.h"
#include "engine/services/haptics.h"
#include "engine/services/loopback_server.h"
#include "engine/services/service_settings.h"
#include "engine/services/web_client.h"

namespace engine::services {

struct PlatformOptions {
  ServiceSettings settings = ServiceSettings::BuiltIn();
  AdsConfig ads;
  RemoteVariables remote;
  AdTimings adTimings;
  double analyticsInitSeconds = 0.1;
  // When set, a loopback server gives this answer and the geolocation lookup address points at it.
  std::optional<GeoAnswer> geo;
};

// The service side of a scenario: its "ads" (an object; false, meaning no ad manager, is left to the
// game and keeps the defaults here), "remote" and "geo" keys; other keys are not looked at. Throws
// ServiceConfigError naming the bad key.
PlatformOptions PlatformOptionsFromScenario(const nlohmann::json& scenario,
                                            ServiceSettings settings = ServiceSettings::BuiltIn());

class Platform {
 public:
  explicit Platform(PlatformOptions options = {});
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  ~Platform();

  // The installed platform. The first call without one installs a headless platform with the
  // built-in settings, so game code always finds its services.
  static Platform& Get();
  static bool IsInstalled();
  // Replaces (and destroys) the installed platform; nullptr leaves none.
  static void Install(std::unique_ptr<Platform> platform);
  static void Uninstall() { Install(nullptr); }

  // Delivers what is due: web results, ad and analytics events, finished address openers.
  void Pump(double realDeltaSeconds);

  AdMediation& GetAds() { return ads_; }
  Analytics& GetAnalytics() { return analytics_; }
  Attribution& GetAttribution() { return attribution_; }
  WebClient& GetWeb() { return web_; }
  Haptics& GetHaptics() { return haptics_; }
  AddressOpener& GetAddressOpener() { return addresses_; }

  const ServiceSettings& Settings() const { return settings_; }
  const std::string& GeoLookupUrl() const { return settings_.geoLookupUrl; }
  const std::string& StorePageAddress() const { return settings_.storePageAddress; }
  bool OpenAddress(std::string_view address) { return addresses_.OpenAddress(address); }

 private:
  ServiceSettings settings_;
  std::unique_ptr<LoopbackServer> geoServer_;
  // The web client goes before the servers it may be talking to (members end in reverse order).
  WebClient web_;
  AdMediation ads_;
  Analytics analytics_;
  Attribution attribution_;
  Haptics haptics_;
  AddressOpener addresses_;
};

}  // namespace engine::services
