#pragma once
// The enemies' kill-cam twins of a world, in the order they were made: the kill-cam director picks
// its victims among them, and finding them through every component of a horde level was a large
// part of the kill-cam's first frame. A twin is noted when it is made (PrepareTwin, TakeTwin) or
// wakes, whichever comes first; removed twins read as absent and are dropped when the list is read.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world_module.h"

namespace engine {
class World;
}

namespace Torvex {

class EnemyControllerPlayBack;

class EnemyTwins final : public engine::WorldModule {
 public:
  static EnemyTwins& Of(engine::World& world);

  // Notes `twin` once; again does nothing.
  void Note(EnemyControllerPlayBack& twin);
  // The twins not removed, in the order they were noted (the list is kept until the next call).
  const std::vector<engine::Ref<EnemyControllerPlayBack>>& All();

 private:
  std::vector<engine::Ref<EnemyControllerPlayBack>> twins_;
};

}  // namespace Torvex
