/*
 * Converts points between world, camera and screen space and builds the matching view and
 * projection matrices. A world point is moved into camera space, divided by the view's half
 * extents (and by its depth in perspective) and scaled to viewport or pixel values;
 * ScreenToWorldPoint runs the same steps backwards. HalfExtents feeds both the point conversions
 * and the projection matrix, so they describe one view. Awake and OnDestroy maintain a
 * process-wide list that main() searches.
 */
#include "engine/media/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/media_reflect.h"

namespace engine {
namespace {

// Every awake camera of every world, in the order they woke: Camera::main() runs without allocating.
std::vector<Camera*>& AwakeCameras() {
  // The pointers are not owned: an entry is valid only because OnDestroy erases it.
  static std::vector<Camera*> cameras;
  return cameras;
}

// A depth of exactly 0 (a point in the camera's own plane) would divide by zero.
float SafeDepth(float z) { return std::fabs(z) > kEpsilon ? z : (z < 0 ? -kEpsilon : kEpsilon); }

}  // namespace

Camera* Camera::main() {
  World* world = World::Current();
  if (world == nullptr) return nullptr;
  for (Camera* camera : AwakeCameras()) {
    // The list spans worlds, hence the world check. If several cameras qualify, the one that woke
    // first wins.
    if (&camera->world() == world && camera->isMain && camera->isActiveAndEnabled()) return camera;
  }
  return nullptr;
}

void Camera::Awake() { AwakeCameras().push_back(this); }

void Camera::OnDestroy() { std::erase(AwakeCameras(), this); }

// A zero or negative side becomes one pixel, so aspect() and ScreenToWorldPoint do not divide by
// zero.
void Camera::SetPixelSize(Vec2 pixels) { pixelSize_ = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)}; }

Vec3 Camera::ToCameraSpace(Vec3 world) const {
  const Transform& t = transform();
  // Only position and rotation count; the object's scale does not change the view.
  return t.rotation().Inverse() * (world - t.position());
}

Vec3 Camera::FromCameraSpace(Vec3 local) const {
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vec2 Camera::HalfExtents() const {
  // At 60 degrees this is tan(30°) = 0.577, so at depth 10 the view reaches 5.77 units up and
  // down. The clamp keeps the tangent above zero and away from its pole at 180 degrees.
  const float halfHeight =
      orthographic ? orthographicSize : std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * kDegToRad);
  return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 local = ToCameraSpace(world);
  const Vec2 half = HalfExtents();
  const float scale = orthographic ? 1.0f : SafeDepth(local.z);
  const float ndcX = local.x / (half.x * scale);
  const float ndcY = local.y / (half.y * scale);
  // Maps −1…1 to 0…1. z stays the signed depth, so a caller can tell a point behind the camera by
  // its negative z.
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return {v.x * pixelSize_.x, v.y * pixelSize_.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec2 half = HalfExtents();
  const float ndcX = screen.x / pixelSize_.x * 2 - 1;
  const float ndcY = screen.y / pixelSize_.y * 2 - 1;
  const float scale = orthographic ? 1.0f : screen.z;
  return FromCameraSpace({ndcX * half.x * scale, ndcY * half.y * scale, screen.z});
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  const Vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // Orthographic rays are all parallel; perspective rays fan out from the camera's position
  // through the near plane.
  if (orthographic) return Ray(onNear, transform().forward());
  return Ray(onNear, onNear - transform().position());
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  const Quat inverse = t.rotation().Inverse();
  // Inverse of the object's translation and rotation, giving the same result as ToCameraSpace.
  return Mat4::TRS(inverse * -t.position(), inverse, Vec3::One());
}

Mat4 Camera::projectionMatrix() const {
  const Vec2 half = HalfExtents();
  const float n = nearClipPlane;
  // A far plane at or before the near one would make the divisor f − n zero or negative.
  const float f = std::max(farClipPlane, n + 1e-3f);
  Mat4 p;
  p.m.fill(0);
  p.at(0, 0) = 1 / half.x;
  p.at(1, 1) = 1 / half.y;
  if (orthographic) {
    p.at(2, 2) = 2 / (f - n);
    p.at(2, 3) = -(f + n) / (f - n);
    p.at(3, 3) = 1;
  } else {
    // w = depth; z/w runs from −1 at the near plane to 1 at the far plane.
    p.at(2, 2) = (f + n) / (f - n);
    // With n = 1 and f = 3 the row is 2z − 3: depth 1 gives −1/1 = −1, depth 3 gives 3/3 = 1.
    p.at(2, 3) = -2 * f * n / (f - n);
    p.at(3, 2) = 1;
  }
  return p;
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("near", &Camera::nearClipPlane)
      .Field("far", &Camera::farClipPlane)
      .Field("main", &Camera::isMain)
      .Field("postProcessing", &Camera::postProcessing)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
  media_detail::ReflectEnabled(t);
}

}  // namespace engine
