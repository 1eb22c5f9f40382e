#include "engine/core/transform.h"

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
  Vec3 inParent = localPosition_ + localRotation_ * Scale(localScale_, local);
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  Vec3 local = localRotation_.Inverse() * (inParent - localPosition_);
  auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {safeDiv(local.x, localScale_.x), safeDiv(local.y, localScale_.y), safeDiv(local.z, localScale_.z)};
}

void Transform::SetPosition(Vec3 worldPosition) {
  if (held_) return;
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
  Changed();
}

void Transform::SetRotation(Quat worldRotation) {
  if (held_) return;
  const Transform* p = parent();
  localRotation_ = (p ? p->rotation().Inverse() * worldRotation : worldRotation).Normalized();
  Changed();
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
