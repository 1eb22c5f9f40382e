/*
 * Shows the title through the animator's "show" flag at Start and takes it away when the bullet is
 * fired, hiding the button at the same moment.
 */
#include "game/screens/title_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/level_manager.h"

namespace Torvex {

void TitleCanvas::Awake() { anim = GetComponent<engine::Animator>(); }

void TitleCanvas::Start() {
  if (anim) anim->SetBool("show", true);
  if (LevelManager::instance)
    bulletShot_ = LevelManager::instance->onBulletShot.Attach([this] { CloseTitle(); });
}

void TitleCanvas::Update() {
  // Normal pace even in slow motion; a paused world leaves the speed as it was.
  const float scale = world().timeScale();
  // Cancels the world's time scale: at 0.25 the speed becomes 4, and 4 × 0.25 = 1. The test for a
  // scale above 0 also prevents a division by zero.
  if (anim && scale > 0) anim->speed = 1.0f / scale;
}

void TitleCanvas::CloseTitle() {
  // Dropped first, so later shots do not close the title again.
  bulletShot_.Disconnect();
  if (anim) anim->SetBool("show", false);
  if (button) button->SetActive(false);
}

void TitleCanvas::Reflect(engine::TypeBuilder<TitleCanvas>& t) {
  t.Field("button", &TitleCanvas::button)
      .State("anim", &TitleCanvas::anim)
      .Operation("CloseTitle", &TitleCanvas::CloseTitle);
}

}  // namespace Torvex
