#pragma once
// A camera (content: {"type": "Camera", "fieldOfView": 60, "near": 0.3, "far": 1000, "main": true,
// "postProcessing": true}).
//
// The camera looks along its object's +z with +y up and +x to the right (the world's axes). Screen
// points are pixels of the camera's screen — the 1080×1920 portrait reference screen unless set
// otherwise — with the origin at the bottom left; their z is the depth: the distance in front of the
// camera along its forward axis. `fieldOfView` is the vertical angle in degrees.
//
// The view and projection matrices take world points to clip space the way OpenGL reads it (x and y
// −1…1 across the screen, z −1 at `near` to 1 at `far` after the divide by w, w = depth), so the
// renderer needs no further change of axes.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/core/reflect.h"
#include "engine/media/mat4.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool isMain = false;  // content: "main"
  bool postProcessing = true;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units, when orthographic
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // The first enabled camera marked main on an active object of World::Current(); nullptr if none.
  static Camera* main();

  Vec2 pixelSize() const { return pixelSize_; }
  void SetPixelSize(Vec2 pixels);
  float pixelWidth() const { return pixelSize_.x; }
  float pixelHeight() const { return pixelSize_.y; }
  float aspect() const { return pixelSize_.x / pixelSize_.y; }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  // `screen.z` is the depth in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane through the screen point (z ignored).
  Ray ScreenPointToRay(Vec3 screen) const;
  // 0…1 across the screen instead of pixels.
  Vec3 WorldToViewportPoint(Vec3 world) const;

  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  static void Reflect(TypeBuilder<Camera>& t);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Camera space: x right, y up, z forward, origin at the camera.
  Vec3 ToCameraSpace(Vec3 world) const;
  Vec3 FromCameraSpace(Vec3 local) const;
  // Half extents of the view at depth 1 (perspective) or in units (orthographic).
  Vec2 HalfExtents() const;

  Vec2 pixelSize_{1080, 1920};
};

}  // namespace engine
