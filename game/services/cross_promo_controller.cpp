/*
 * Passes show and hide requests straight to the ad service, sending the fixed rectangle with each
 * show; it keeps no state, so a repeated call simply repeats the request.
 */
#include "game/services/cross_promo_controller.h"

#include "game/services/ad_service.h"

namespace Torvex {

void CrossPromoController::ShowCrossPromo() {
  Ads().ShowCrossPromo(engine::services::CrossPromoRect{xPercent, yPercent, wPercent, hPercent, rDegrees});
}

void CrossPromoController::HideCrossPromo() { Ads().HideCrossPromo(); }

void CrossPromoController::Reflect(engine::TypeBuilder<CrossPromoController>& t) {
  t.Operation("ShowCrossPromo", &CrossPromoController::ShowCrossPromo)
      .Operation("HideCrossPromo", &CrossPromoController::HideCrossPromo);
}

}  // namespace Torvex
