/*
 * Publishes this component as the shared instance on waking, and turns a request to refresh the
 * look into one onSkinUpdate event, traced first when tracing is on.
 */
#include "game/shops/skin_manager.h"

#include "engine/core/trace.h"

namespace Torvex {

void SkinManager::Awake() { instance = this; }

void SkinManager::UpdateAllSkins() {
  if (engine::trace::Enabled()) engine::trace::Emit("event", {{"name", "onSkinUpdate"}});
  // With no handler attached the raise is skipped, though the trace is still emitted.
  if (onSkinUpdate.HandlerCount() > 0) onSkinUpdate.Raise();
}

void UpdateAllSkinsIfAny() {
  if (SkinManager* hub = SkinManager::instance.Get()) hub->UpdateAllSkins();
}

void SkinManager::Reflect(engine::TypeBuilder<SkinManager>& t) {
  t.Operation("UpdateAllSkins", &SkinManager::UpdateAllSkins);
}

}  // namespace Torvex
