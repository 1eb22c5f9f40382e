#pragma once
// How things look when the content does not say: the palette that makes a level read at a glance on a
// phone-sized window. A renderer's material colour always wins; an object without a material takes the
// colour of its role (found by tag on it or an ancestor): enemies red, the player's side green, the
// bullet bright and glowing, obstacles neutral grey, everything else a light grey. The bullet glows
// whatever its material, so it stands out in its trail.
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace app::desktop {

struct Palette {
  static constexpr engine::Color kEnemy{0.86f, 0.18f, 0.16f, 1};
  static constexpr engine::Color kBoss{0.62f, 0.08f, 0.12f, 1};
  static constexpr engine::Color kPlayer{0.18f, 0.72f, 0.38f, 1};
  static constexpr engine::Color kBullet{1.0f, 0.86f, 0.35f, 1};
  static constexpr engine::Color kObstacle{0.52f, 0.54f, 0.58f, 1};
  static constexpr engine::Color kDefault{0.80f, 0.80f, 0.78f, 1};
  static constexpr engine::Color kLetterbox{0.05f, 0.05f, 0.07f, 1};
};

struct SurfaceLook {
  engine::Color color;
  float emission = 0;  // 0 lit, 1 glowing
};

// `hasMaterial`: the renderer has a material of any kind (its colour is then used as it is).
SurfaceLook LookOf(const engine::GameObject& object, bool hasMaterial, engine::Color materialColor);

// The role colour for a tag ("Enemy", "EnemyHead", "Boss", "Player", "Bullet", "DestroyBullet"), or
// nullptr for a tag without one.
const engine::Color* RoleColor(std::string_view tag);

}  // namespace app::desktop
