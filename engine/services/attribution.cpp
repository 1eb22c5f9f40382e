/*
 * Accepts the first start request with a well-formed token and keeps its configuration, whose
 * presence in started_ is itself the started state.
 */
#include "engine/services/attribution.h"

#include "engine/core/log.h"
#include "engine/services/service_settings.h"

namespace engine::services {

bool Attribution::Start(const AttributionConfig& config) {
  // Counts refused requests too. A malformed token leaves started_ empty, so a later call can
  // still start the service.
  ++requests_;
  if (started_) {
    log::Info("Attribution service already started: start request ignored");
    return false;
  }
  if (!IsValidAttributionAppToken(config.appToken)) {
    log::Error("Attribution service not started: the app token must be 12 lower-case letters");
    return false;
  }
  started_ = config;
  log::Info(std::string("Attribution service started (") + ToString(config.environment) + ")");
  return true;
}

const char* ToString(AttributionEnvironment environment) {
  return environment == AttributionEnvironment::kProduction ? "production" : "sandbox";
}

}  // namespace engine::services
