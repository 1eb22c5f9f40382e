#include "game/world/kill_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/level_manager.h"
#include "game/world/horde_mode_controller.h"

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

// After the camera has taken its place for the frame. The popup is drawn facing the camera around
// its position, one canvas unit being its scale in world units seen at its depth, kept between half
// and one and a half reference pixels (content-format.md): its top on screen follows from that.
void KillPopup::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main();
  const auto* rect = GetComponent<engine::RectTransform>();
  if (camera == nullptr || rect == nullptr || camera->pixelHeight() <= 0) return;
  const engine::Vec3 centre = transform().position();
  const engine::Vec3 screen = camera->WorldToScreenPoint(centre);
  if (screen.z <= camera->nearClipPlane) return;
  // Reference pixels per world unit at the popup's depth, along the camera's up.
  const float perUnit = camera->orthographic
                            ? engine::kReferenceHeight * 0.5f / camera->orthographicSize
                            : engine::kReferenceHeight * 0.5f /
                                  std::tan(camera->fieldOfView * engine::kDegToRad * 0.5f) / screen.z;
  const float scale = std::clamp(std::abs(transform().lossyScale().y) * perUnit, 0.5f, 1.5f);
  const float pixelToReference = engine::kReferenceHeight / camera->pixelHeight();
  const float top = screen.y * pixelToReference + 0.5f * rect->sizeDelta.y * scale;
  // Sideways, the whole popup stays on the screen: a kill at the edge of the view keeps its text.
  const float x = screen.x * pixelToReference;
  const float width = camera->pixelWidth() * pixelToReference;
  const float halfWidth = 0.5f * rect->sizeDelta.x * scale;
  const float limit = TopLimit(x - halfWidth, x + halfWidth);
  const float down = top > limit ? top - limit : 0.0f;
  float across = 0;
  if (2 * halfWidth >= width) {
    across = 0.5f * width - x;
  } else if (x - halfWidth < 0) {
    across = halfWidth - x;
  } else if (x + halfWidth > width) {
    across = width - halfWidth - x;
  }
  if ((down == 0 && across == 0) || perUnit <= 0) return;
  const engine::Quat facing = camera->transform().rotation();
  const engine::Vec3 up = facing * engine::Vec3::Up();
  const engine::Vec3 right = facing * engine::Vec3::Right();
  transform().SetPosition(centre + (right * across - up * down) / perUnit);
}

// The horde countdown hangs below the HUD band, in the middle: a popup under it stays below it too.
float KillPopup::TopLimit(float left, float right) const {
  float limit = engine::kReferenceHeight * (1 - hudTop);
  const HordeModeController* horde = HordeModeController::instance.Get();
  const engine::Text* countdown = horde != nullptr ? horde->timerDisplay.Get() : nullptr;
  if (countdown == nullptr || !countdown->gameObject().activeInHierarchy()) return limit;
  const engine::Rect clear = engine::ScreenRectOf(countdown->gameObject());
  if (right > clear.min.x && left < clear.max().x) limit = std::min(limit, clear.min.y);
  return limit;
}

void KillPopup::Reflect(engine::TypeBuilder<KillPopup>& t) {
  t.Field("lifetime", &KillPopup::lifetime)
      .Field("riseSpeed", &KillPopup::riseSpeed)
      .Field("fadeShare", &KillPopup::fadeShare)
      .Field("hudTop", &KillPopup::hudTop)
      .State("age", &KillPopup::age);
}

}  // namespace Torvex
