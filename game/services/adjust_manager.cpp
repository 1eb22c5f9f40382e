/*
 * Keeps one object alive across level loads and, when asked, hands the attribution service its
 * start configuration. Awake settles which copy stays; nothing is started until InitAdjust is
 * called.
 */
#include "game/services/adjust_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/services/platform.h"

namespace Torvex {

void AdjustManager::Awake() {
  if (instance && instance.Get() != this) {
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  world().KeepAcrossLoads(gameObject());
}

void AdjustManager::OnDestroy() {
  // A duplicate that Awake removed can also end up here; the check keeps it from clearing the
  // reference to the one that stays.
  if (instance.Get() == this) instance = nullptr;
}

void AdjustManager::InitAdjust() {
  auto& platform = engine::services::Platform::Get();
  engine::services::AttributionConfig config;
  config.appToken = platform.Settings().attributionAppToken;
  config.environment = engine::services::AttributionEnvironment::kProduction;
  config.allowSuppressLogLevel = true;
  config.logLevel = engine::services::AttributionLogLevel::kInfo;
  config.sendInBackground = true;
  // The service lives on its own object, made right before each start request.
  world().KeepAcrossLoads(world().CreateObject("Adjust"));
  platform.GetAttribution().Start(config);
}

void AdjustManager::Reflect(engine::TypeBuilder<AdjustManager>& t) {
  t.Operation("InitAdjust", &AdjustManager::InitAdjust);
}

}  // namespace Torvex
