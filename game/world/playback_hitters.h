#pragma once
// What gives a kill-cam twin its dead look: the colliders of the replayed bullet (tag "Bullet") and
// of explosions. Hundreds of twins (one per limb) ask every frame whether one is near them; the few
// that can be are gathered once a frame (and again when colliders join or leave the physics), so each
// twin tests those few solids instead of searching the physics around it.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world_module.h"
#include "engine/physics/collider.h"

namespace engine {
class World;
}

namespace Torvex {

class PlaybackHitters final : public engine::WorldModule {
 public:
  explicit PlaybackHitters(engine::World& world) : world_(world) {}
  static PlaybackHitters& Of(engine::World& world);

  // Whether the solid of a bullet's or an explosion's collider meets the sphere: what
  // PhysicsWorld::OverlapSphere would find among them.
  bool AnyWithin(engine::Vec3 centre, float radius);

 private:
  const std::vector<engine::Ref<engine::Collider>>& Gathered();

  engine::World& world_;
  std::vector<engine::Ref<engine::Collider>> hitters_;
  std::vector<engine::Collider*> all_;  // scratch of the gathering
  std::int64_t frame_ = -1;
  std::uint64_t version_ = 0;
  int explosions_ = -1;
};

}  // namespace Torvex
