/*
 * Waits for onPlayBack and then destroys its own object; with no level manager at Start, it never
 * attaches.
 */
#include "game/world/destroy_on_playback.h"

#include "engine/core/world.h"
#include "game/flow/level_manager.h"

namespace Torvex {

void DestroyOnPlayback::Start() {
  if (!LevelManager::instance) return;
  playBackConnection_ = LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
}

void DestroyOnPlayback::OnPlayBack() {
  // Disconnected first, so the event cannot call this again.
  playBackConnection_.Disconnect();
  world().Destroy(gameObject());
}

void DestroyOnPlayback::Reflect(engine::TypeBuilder<DestroyOnPlayback>& t) {
  t.Operation("OnPlayBack", &DestroyOnPlayback::OnPlayBack);
}

}  // namespace Torvex
