/*
 * Awake ignores the result of KeepOnlyOne because a second copy has no further set-up to skip; Tap
 * passes each press to the shared gesture and acts only when it reports completion.
 */
#include "game/devtools/mediator_debug_controller.h"

#include "engine/services/platform.h"
#include "game/devtools/kept_panel.h"

namespace Torvex {

void MediatorDebugController::Awake() { KeepOnlyOne(instance, *this); }

void MediatorDebugController::Tap() {
  if (gesture_.Tap(*this)) engine::services::Platform::Get().GetAds().ShowMediationDebugger();
}

void MediatorDebugController::Reflect(engine::TypeBuilder<MediatorDebugController>& t) {
  t.Property("tapCount", [](const MediatorDebugController& c) {
     return c.gesture_.tapCount;
   }).Operation("Tap", &MediatorDebugController::Tap);
}

}  // namespace Torvex
