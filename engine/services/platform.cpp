/*
 * Turns the service part of a scenario into platform options, builds the services from them and
 * keeps the one installed instance that Get() hands out. The options settle the settings before
 * any service is used, and Pump() then drives the services each frame.
 */
#include "engine/services/platform.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/services/config_json.h"

namespace engine::services {
namespace {
std::unique_ptr<Platform> g_platform;
}

PlatformOptions PlatformOptionsFromScenario(const nlohmann::json& scenario, ServiceSettings settings) {
  detail::RequireObject(scenario, "scenario");
  PlatformOptions options;
  options.settings = std::move(settings);
  if (scenario.contains("ads")) {
    const auto& ads = scenario.at("ads");
    if (ads.is_object()) {
      options.ads = ParseAdsConfig(ads);
    } else if (!ads.is_boolean() || ads.get<bool>()) {
      // Reached by `true` and by values that are neither object nor boolean; `false` passes
      // silently and leaves options.ads at its defaults.
      detail::Fail("ads", std::string("expected an object or false, got ") +
                              (ads.is_boolean() ? "true" : detail::KindOf(ads)));
    }
  }
  if (scenario.contains("remote")) options.remote = ParseRemoteVariables(scenario.at("remote"));
  if (scenario.contains("geo")) options.geo = ParseGeoAnswer(scenario.at("geo"));
  return options;
}

// addresses_ reads settings_, not the moved-from options, which works because settings_ is
// declared first and so is initialised first.
Platform::Platform(PlatformOptions options)
    : settings_(std::move(options.settings)),
      ads_(options.ads, std::move(options.remote), options.adTimings),
      analytics_(options.analyticsInitSeconds),
      addresses_(settings_.addressMode) {
  if (options.geo) {
    geoServer_ = LoopbackServer::ForGeo(*options.geo);
    // Replaces whatever lookup address the file or environment gave, so a scenario's answer wins
    // over every settings layer.
    settings_.geoLookupUrl = geoServer_->Url("/json/");
  }
}

Platform::~Platform() = default;

Platform& Platform::Get() {
  if (!g_platform) {
    log::Info("No platform installed: using headless services with built-in settings");
    g_platform = std::make_unique<Platform>();
  }
  return *g_platform;
}

bool Platform::IsInstalled() { return g_platform != nullptr; }

void Platform::Install(std::unique_ptr<Platform> platform) { g_platform = std::move(platform); }

void Platform::Pump(double realDeltaSeconds) {
  web_.Pump();
  ads_.Pump(realDeltaSeconds);
  analytics_.Pump(realDeltaSeconds);
  addresses_.Pump();
}

}  // namespace engine::services
