#pragma once
// A screen marker that follows a point in the world and keeps animating at real-time speed. It is
// hidden until slow motion begins (or from the start with `showBeforeStart`).
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/animator.h"
#include "engine/media/camera.h"
#include "engine/ui/rect_transform.h"

namespace Torvex {

class CrosshairController final : public engine::Component {
 public:
  // --- level design data ---
  bool showBeforeStart = false;
  engine::Ref<engine::RectTransform> myRectTransform;  // the marker
  engine::Ref<engine::GameObject> currentTarget;
  engine::Vec3 offset{};
  bool clampToScreen = true;
  engine::Vec2 clampBorderSize{};  // pixels kept from the screen edges when clamping

  // --- run-time state ---
  engine::Vec3 screenPoint{};  // where the marker was last placed (pixels; z is the depth)

  void StartCrosshair();

  static void Reflect(engine::TypeBuilder<CrosshairController>& t);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void PlaceMarker(engine::Vec2 screenPixels);

  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Animator> anim;
  bool started = false;
  engine::Connections connections_;
};

}  // namespace Torvex
