/*
 * Keeps the retry panel hidden from Start until the level manager raises onBulletShot, and passes
 * the button's press on to the same manager. With no manager at Start nothing is attached, so the
 * panel stays hidden until ShowContent is run as an operation.
 */
#include "game/screens/retry_level_canvas.h"

#include "engine/core/game_object.h"
#include "game/flow/level_manager.h"

namespace Torvex {

void RetryLevelCanvas::Start() {
  if (content) content->SetActive(false);
  if (LevelManager::instance) connections_ += LevelManager::instance->onBulletShot.Attach([this] { ShowContent(); });
}

void RetryLevelCanvas::ShowContent() {
  if (content) content->SetActive(true);
}

void RetryLevelCanvas::RetryLevel() {
  if (LevelManager::instance) LevelManager::instance->ReplayLevel();
}

void RetryLevelCanvas::Reflect(engine::TypeBuilder<RetryLevelCanvas>& t) {
  t.Field("content", &RetryLevelCanvas::content)
      .Operation("RetryLevel", &RetryLevelCanvas::RetryLevel)
      .Operation("ShowContent", &RetryLevelCanvas::ShowContent);
}

}  // namespace Torvex
