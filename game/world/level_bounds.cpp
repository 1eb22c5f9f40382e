/*
 * Answers whether a point lies in a box, and builds that box from the level's colliders when the
 * given size is not positive on every axis. Start and Contains both go through Settle, which fits
 * at most once, so a query that comes before Start already has its box. Fitting overwrites center
 * and size.
 */
#include "game/world/level_bounds.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/shooter/bullet_controller.h"

namespace Torvex {
namespace {

// Fitted around nothing (an empty fixture): a room of this size around the origin.
constexpr float kEmptyLevelSize = 60;

// One flat axis is enough: a size of (40, 0, 60) is fitted anew as a whole, and the 40 and 60 are
// lost.
bool NeedsFitting(engine::Vec3 size) { return size.x <= 0 || size.y <= 0 || size.z <= 0; }

const engine::GameObject* RootOf(const engine::GameObject& object) {
  const engine::GameObject* root = &object;
  while (root->parent() != nullptr) root = root->parent();
  return root;
}

}  // namespace

void LevelBounds::Awake() { instance = this; }

void LevelBounds::Start() { Settle(); }

void LevelBounds::Settle() {
  if (settled_) return;
  // Colliders added after this point do not change the box unless FitAroundLevel is called
  // directly.
  settled_ = true;
  if (NeedsFitting(size)) FitAroundLevel();
}

bool LevelBounds::Contains(engine::Vec3 point) {
  Settle();
  const engine::Vec3 half = size * 0.5f;
  // The faces count as inside: with center 0 and size 60 on an axis, 30 is in and 30.5 is out.
  return point.x >= center.x - half.x && point.x <= center.x + half.x && point.y >= center.y - half.y &&
         point.y <= center.y + half.y && point.z >= center.z - half.z && point.z <= center.z + half.z;
}

void LevelBounds::FitAroundLevel() {
  bool any = false;
  engine::Vec3 low{}, high{};
  auto grow = [&](engine::Vec3 min, engine::Vec3 max) {
    // The first box is taken as it is; merging it with the zeroed low and high would pull the
    // world origin into the bounds.
    low = any ? engine::Vec3{std::min(low.x, min.x), std::min(low.y, min.y), std::min(low.z, min.z)} : min;
    high =
        any ? engine::Vec3{std::max(high.x, max.x), std::max(high.y, max.y), std::max(high.z, max.z)} : max;
    any = true;
  };
  std::vector<engine::Collider*> colliders;
  engine::PhysicsWorld::Of(world()).GetColliders(colliders);
  for (const engine::Collider* collider : colliders) {
    // The bullet flies out of its own box; what it flies through is the level.
    if (RootOf(collider->gameObject())->CompareTag("Bullet")) continue;
    engine::Vec3 min, max;
    if (collider->GetBounds(min, max)) grow(min, max);
  }
  if (!any) {
    center = {};
    size = engine::Vec3{1, 1, 1} * kEmptyLevelSize;
    return;
  }
  // The shot starts inside the level, wherever the colliders stand.
  if (BulletController* bullet = BulletController::instance.Get()) {
    const engine::Vec3 at = bullet->transform().position();
    grow(at, at);
  }
  // A negative margin counts as 0, so the box never cuts into what it was fitted around.
  const engine::Vec3 margins = engine::Vec3{1, 1, 1} * std::max(margin, 0.0f);
  low = low - margins;
  high = high + margins;
  center = (low + high) * 0.5f;
  // Colliders from -10 to 20 on x with a margin of 4 give low -14 and high 24, so center 5 and
  // size 38.
  size = high - low;
}

void LevelBounds::Reflect(engine::TypeBuilder<LevelBounds>& t) {
  t.Field("center", &LevelBounds::center)
      .Field("size", &LevelBounds::size)
      .Field("margin", &LevelBounds::margin)
      .Operation("FitAroundLevel", &LevelBounds::FitAroundLevel);
}

}  // namespace Torvex
