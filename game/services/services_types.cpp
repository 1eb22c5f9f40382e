/*
 * Enters the service components, and one static value, into the type registry under text names.
 * The names are the lookup keys, so changing one breaks whatever refers to the type by that text.
 */
#include "game/services/services_types.h"

#include <nlohmann/json.hpp>

#include "engine/core/reflect.h"
#include "game/services/adjust_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/cross_promo_controller.h"
#include "game/services/gdpr_manager.h"
#include "game/services/location_handler.h"
#include "game/services/max_variables_manager.h"

namespace Torvex {

void RegisterServicesTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.RegisterComponent<AdsManager>("AdsManager");
  registry.RegisterComponent<MaxVariablesManager>("MaxVariablesManager");
  registry.RegisterComponent<AdjustManager>("AdjustManager");
  registry.RegisterComponent<GDPRManager>("GDPRManager");
  registry.RegisterComponent<LocationHandler>("LocationHandler");
  registry.RegisterComponent<CrossPromoController>("CrossPromoController");
  // The lambda reads the flag when it is called, so the result is the value at that moment and not
  // at registration.
  registry.RegisterStatic("GDPRManager", "isInEu", [] { return nlohmann::json(GDPRManager::isInEu); });
}

}  // namespace Torvex
