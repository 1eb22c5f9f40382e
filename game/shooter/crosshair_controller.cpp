/*
 * Projects a world target to the screen each frame and moves a UI marker there. Awake finds the
 * animator and camera, and Start either begins at once or waits for the level's slow-motion event;
 * until StartCrosshair has run, Update does nothing. Update then works in camera pixels, clamps
 * and stores the point, converts it to reference pixels and passes it to PlaceMarker, which turns
 * it into an anchored position under the marker's parent.
 */
#include "game/shooter/crosshair_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/level_manager.h"

namespace Torvex {

void CrosshairController::Awake() {
  anim = GetComponentInParent<engine::Animator>();
  mainCamera = engine::Camera::main();
}

void CrosshairController::Start() {
  if (showBeforeStart) {
    StartCrosshair();
  } else if (LevelManager::instance) {
    connections_ += LevelManager::instance->onSlowMo.Attach([this] { StartCrosshair(); });
  }
}

void CrosshairController::StartCrosshair() {
  if (myRectTransform) myRectTransform->gameObject().SetActive(true);
  if (anim) anim->SetEnabled(true);
  started = true;
}

void CrosshairController::Update() {
  if (!started) return;
  // At a time scale of 0.2 the animator runs at speed 5, which cancels the slowdown. At scale 0
  // the last speed stays, as there is nothing to divide by.
  const float scale = world().timeScale();
  // The marker animates at real-time speed in slow motion.
  if (anim && scale > 0) anim->speed = 1 / scale;

  // A camera created after the marker is taken when it appears.
  if (!mainCamera) mainCamera = engine::Camera::main();
  if (!mainCamera || !currentTarget) return;
  engine::Vec3 point = mainCamera->WorldToScreenPoint(currentTarget->transform().position() + offset);
  // With a 1920-pixel-wide camera and a border of 50, an x of 2000 becomes 1870. The depth in z is
  // left alone.
  if (clampToScreen) {
    point.x = engine::Clamp(point.x, clampBorderSize.x, mainCamera->pixelWidth() - clampBorderSize.x);
    point.y = engine::Clamp(point.y, clampBorderSize.y, mainCamera->pixelHeight() - clampBorderSize.y);
  }
  // Stored after clamping but before the conversion, so it is in camera pixels and not in the UI's
  // reference pixels.
  screenPoint = point;
  // Camera pixels to the UI's reference pixels (the same unless the camera's screen differs).
  const engine::Vec2 reference{point.x * engine::kReferenceWidth / mainCamera->pixelWidth(),
                               point.y * engine::kReferenceHeight / mainCamera->pixelHeight()};
  PlaceMarker(reference);
}

// Example: a parent frame with offset (960, 540), scale 1 and a rect from (-960, -540) sized 1920
// by 1080. The point (1200, 700) becomes local (240, 160); a marker anchored at the centre has its
// reference at (0, 0), so its anchored position is (240, 160).
void CrosshairController::PlaceMarker(engine::Vec2 screenPixels) {
  if (!myRectTransform) return;
  engine::RectTransform& marker = *myRectTransform;
  const engine::GameObject* parent = marker.gameObject().parent();
  const engine::UiFrame frame = parent != nullptr ? engine::FrameOf(*parent) : engine::ScreenFrame();
  // The point in the parent's units, then relative to the marker's anchor reference point.
  const engine::Vec2 local{(screenPixels.x - frame.offset.x) / frame.scale.x,
                           (screenPixels.y - frame.offset.y) / frame.scale.y};
  const engine::Rect& rect = frame.rect;
  const engine::Vec2 anchorLo{rect.min.x + rect.size.x * marker.anchorMin.x,
                              rect.min.y + rect.size.y * marker.anchorMin.y};
  const engine::Vec2 anchorHi{rect.min.x + rect.size.x * marker.anchorMax.x,
                              rect.min.y + rect.size.y * marker.anchorMax.y};
  // When both anchors coincide the pivot drops out. With anchors at 0 and 1 across a width of
  // 1000, a pivot of 0.25 puts the reference 250 from the left edge.
  const engine::Vec2 reference{anchorLo.x + (anchorHi.x - anchorLo.x) * marker.pivot.x,
                               anchorLo.y + (anchorHi.y - anchorLo.y) * marker.pivot.y};
  marker.anchoredPosition = local - reference;
}

void CrosshairController::Reflect(engine::TypeBuilder<CrosshairController>& t) {
  t.Field("showBeforeStart", &CrosshairController::showBeforeStart)
      .Field("myRectTransform", &CrosshairController::myRectTransform)
      .Field("currentTarget", &CrosshairController::currentTarget)
      .Field("offset", &CrosshairController::offset)
      .Field("clampToScreen", &CrosshairController::clampToScreen)
      .Field("clampBorderSize", &CrosshairController::clampBorderSize)
      .State("screenPoint", &CrosshairController::screenPoint)
      .State("mainCamera", &CrosshairController::mainCamera)
      .State("anim", &CrosshairController::anim)
      .State("started", &CrosshairController::started)
      .Operation("StartCrosshair", &CrosshairController::StartCrosshair);
}

}  // namespace Torvex
