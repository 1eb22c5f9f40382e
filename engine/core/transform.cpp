#include "engine/core/transform.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::MarkStale() {
  stale_ = true;
  ++version_;
  owner_.TellWatchers();
  // Children that are stale already have stale subtrees.
  for (GameObject* child : owner_.children()) {
    Transform& t = child->transform();
    if (!t.stale_) t.MarkStale();
  }
}

namespace {
bool NoNegativeZero(float v) { return v != 0 || !std::signbit(v); }
}  // namespace

bool Transform::TranslatesOnly(Vec3 position, Quat rotation, Vec3 scale) {
  return rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 1 && scale == Vec3::One() &&
         NoNegativeZero(position.x) && NoNegativeZero(position.y) && NoNegativeZero(position.z);
}

// With no rotation and a scale of one the full formula adds only zeros to a finite point: the sum
// with the position is the same to the bit, also for a zero coordinate, since the position has no
// negative zero. Most levels of a character's hierarchy are such (its body, a group it stands in).
// (A sum of the coordinates that is finite has only finite terms.)
inline Vec3 Transform::ToParent(Vec3 local) const {
  if (translationOnly_ && std::isfinite(local.x + local.y + local.z)) return localPosition_ + local;
  return localPosition_ + localRotation_ * Scale(localScale_, local);
}

void Transform::Refresh() const {
  const Transform* p = parent();
  if (p == nullptr) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    worldPosition_ = p->TransformPoint(localPosition_);
    worldRotation_ = p->rotation() * localRotation_;
    worldScale_ = Scale(p->lossyScale(), localScale_);
  }
  stale_ = false;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 point = local;
  for (const Transform* t = this; t != nullptr; t = t->parent()) point = t->ToParent(point);
  return point;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  const Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  const Vec3 offset = inParent - localPosition_;
  // Undoing no turn adds zeros, which change no coordinate but a zero one (its sign may).
  if (translationOnly_ && offset.x != 0 && offset.y != 0 && offset.z != 0 &&
      std::isfinite(offset.x + offset.y + offset.z))
    return offset;
  const Vec3 local = localRotation_.Inverse() * offset;
  // A scale of one divides by nothing: the value is the same to the bit.
  auto safeDiv = [](float v, float s) { return s == 1 ? v : s != 0 ? v / s : 0.0f; };
  return {safeDiv(local.x, localScale_.x), safeDiv(local.y, localScale_.y), safeDiv(local.z, localScale_.z)};
}

void Transform::SetPosition(Vec3 worldPosition) {
  if (held_) return;
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
  LocalPoseChanged();
}

void Transform::SetRotation(Quat worldRotation) {
  if (held_) return;
  const Transform* p = parent();
  localRotation_ = (p ? p->rotation().Inverse() * worldRotation : worldRotation).Normalized();
  LocalPoseChanged();
}

void Transform::SetPositionAndRotation(Vec3 worldPosition, Quat worldRotation) {
  SetPosition(worldPosition);
  SetRotation(worldRotation);
}

void Transform::Translate(Vec3 delta, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  Quat turn = Quat::Euler(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat turn = Quat::AngleAxis(degrees, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 direction = worldTarget - position();
  if (direction.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(direction, worldUp));
}

}  // namespace engine
