#pragma once
// The pose of a scene object, relative to its parent. World values are derived on demand from the
// chain of parents.
#include "engine/core/math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  void SetLocalRotation(Quat r) { localRotation_ = r.Normalized(); }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetPosition(Vec3 worldPosition);
  void SetRotation(Quat worldRotation);
  void SetPositionAndRotation(Vec3 worldPosition, Quat worldRotation);
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  void SetForward(Vec3 direction) { SetRotation(Quat::LookRotation(direction, Vec3::Up())); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());

 private:
  GameObject& owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
