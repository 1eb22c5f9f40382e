#include "game/world/kill_popup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/level_manager.h"

namespace Torvex {

void KillPopup::Awake() {
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  group_ = group != nullptr ? group : &gameObject().AddComponent<engine::CanvasGroup>();
}

void KillPopup::Start() {
  LevelManager* level = LevelManager::instance.Get();
  // The live shot's popups would hang over the enemies the kill-cam stands up again.
  if (level != nullptr && !level->isPlayBack) connections_ += level->onPlayBack.Attach([this] { Finish(); });
}

// Each showing starts at its beginning (a pooled popup is shown again).
void KillPopup::OnEnable() {
  age = 0;
  if (group_) group_->alpha = 1;
}

void KillPopup::Finish() {
  if (gameObject().destroyPending()) return;
  if (returnsToPool) {
    gameObject().SetActive(false);
  } else {
    world().Destroy(gameObject());
  }
}

void KillPopup::Update() {
  const float step = time().unscaledDeltaTime;
  age += step;
  transform().SetPosition(transform().position() + engine::Vec3{0, riseSpeed * step, 0});
  const float fadeFrom = lifetime * (1 - std::clamp(fadeShare, 0.0f, 1.0f));
  const float fade = lifetime > fadeFrom ? (age - fadeFrom) / (lifetime - fadeFrom) : 1.0f;
  if (group_) group_->alpha = 1 - std::clamp(fade, 0.0f, 1.0f);
  if (age >= lifetime) Finish();
}

void KillPopup::Reflect(engine::TypeBuilder<KillPopup>& t) {
  t.Field("lifetime", &KillPopup::lifetime)
      .Field("riseSpeed", &KillPopup::riseSpeed)
      .Field("fadeShare", &KillPopup::fadeShare)
      .State("age", &KillPopup::age);
}

}  // namespace Torvex
