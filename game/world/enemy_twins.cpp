#include "game/world/enemy_twins.h"

#include <memory>

#include "engine/core/world.h"
#include "game/world/enemy_controller_playback.h"

namespace Torvex {

EnemyTwins& EnemyTwins::Of(engine::World& world) {
  if (auto* existing = world.GetModule<EnemyTwins>()) return *existing;
  return world.AddModule(std::make_unique<EnemyTwins>());
}

void EnemyTwins::Note(EnemyControllerPlayBack& twin) {
  if (twin.noted_) return;
  twin.noted_ = true;
  // A level taken down leaves its twins' places empty: they go before the list grows.
  if (twins_.size() == twins_.capacity()) std::erase_if(twins_, [](const auto& t) { return !t; });
  twins_.emplace_back(twin);
}

const std::vector<engine::Ref<EnemyControllerPlayBack>>& EnemyTwins::All() {
  std::erase_if(twins_, [](const auto& t) { return !t; });
  return twins_;
}

}  // namespace Torvex
