/*
 * Tracks the bullets left and the next icon to hide, two numbers that each TakeBullet call moves
 * by one in opposite directions. Start takes the count from the icon list and then listens for the
 * level's shot.
 */
#include "game/screens/bullet_count_canvas.h"

#include "engine/core/game_object.h"
#include "game/flow/level_manager.h"

namespace Torvex {

void BulletCountCanvas::Awake() { instance = this; }

void BulletCountCanvas::Start() {
  bulletCount = static_cast<int>(bulletIcon.size());
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onBulletShot.Attach([this] { TakeBullet(); });
}

// The count drops even when no icon is left: with 3 icons, a fourth call gives bulletCount -1 and
// bulletIndex 4.
void BulletCountCanvas::TakeBullet() {
  bulletCount -= 1;
  if (bulletIndex >= 0 && bulletIndex < static_cast<int>(bulletIcon.size())) {
    if (engine::GameObject* icon = bulletIcon[static_cast<std::size_t>(bulletIndex)].Get())
      icon->SetActive(false);
  }
  bulletIndex += 1;
}

void BulletCountCanvas::Reflect(engine::TypeBuilder<BulletCountCanvas>& t) {
  t.Field("bulletIcon", &BulletCountCanvas::bulletIcon)
      .State("bulletCount", &BulletCountCanvas::bulletCount)
      .State("bulletIndex", &BulletCountCanvas::bulletIndex)
      .Operation("TakeBullet", &BulletCountCanvas::TakeBullet);
}

}  // namespace Torvex
