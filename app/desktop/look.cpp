/*
 * Decides a renderer's colour and glow by walking from its object up through the parents.
 */
#include "app/desktop/look.h"

#include "engine/core/game_object.h"

namespace app::desktop {

const engine::Color* RoleColor(std::string_view tag) {
  if (tag == "Enemy" || tag == "EnemyHead") return &Palette::kEnemy;
  if (tag == "Boss") return &Palette::kBoss;
  if (tag == "Player") return &Palette::kPlayer;
  if (tag == "Bullet") return &Palette::kBullet;
  if (tag == "DestroyBullet") return &Palette::kObstacle;
  return nullptr;
}

SurfaceLook LookOf(const engine::GameObject& object, bool hasMaterial, engine::Color materialColor) {
  const engine::Color* role = nullptr;
  bool bullet = false;
  // The nearest tag with a role gives the colour, but the walk goes on to the root, since a Bullet
  // tag higher up still sets the glow: an Enemy part under a Bullet is red and glowing.
  for (const engine::GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (o->CompareTag("Bullet")) bullet = true;
    if (role == nullptr) role = RoleColor(o->tag());
  }
  SurfaceLook look;
  look.color = hasMaterial ? materialColor : (role ? *role : Palette::kDefault);
  look.emission = bullet ? 1.0f : 0.0f;
  return look;
}

}  // namespace app::desktop
