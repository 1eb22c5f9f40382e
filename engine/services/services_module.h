#pragma once
// Delivers the platform services' results and events once per frame, at the input stage, so game
// code sees them before its Update, on the main thread.
#include "engine/core/world.h"
#include "engine/core/world_module.h"
#include "engine/services/platform.h"

namespace engine::services {

class ServicesModule final : public WorldModule {
 public:
  void InputStage(World& world) override { Platform::Get().Pump(world.time().unscaledDeltaTime); }
};

}  // namespace engine::services
