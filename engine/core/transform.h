#pragma once
// The pose of a scene object, relative to its parent. World values are derived from the chain of
// parents when first asked for after a change, and kept until the pose of this object or of one above
// it changes again (a change marks the object and everything below it), so reading a pose many times
// a frame costs one computation.
//
// A transform can be held by the one system that poses it (the kill-cam holds the objects it plays
// back): while held, every move is ignored except those made through a HeldPoseWrite, so nothing
// else can draw the object away from the pose it was given.
#include <cstdint>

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
  void SetLocalPosition(Vec3 p) {
    if (held_) return;
    localPosition_ = p;
    LocalPoseChanged();
  }
  void SetLocalRotation(Quat r) {
    if (held_) return;
    localRotation_ = r.Normalized();
    LocalPoseChanged();
  }
  void SetLocalScale(Vec3 s) {
    if (held_) return;
    localScale_ = s;
    LocalPoseChanged();
  }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 position() const {
    if (stale_) Refresh();
    return worldPosition_;
  }
  Quat rotation() const {
    if (stale_) Refresh();
    return worldRotation_;
  }
  Vec3 lossyScale() const {
    if (stale_) Refresh();
    return worldScale_;
  }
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

  // Changes whenever the world pose may have changed (its own move or one above it): a reader that
  // kept the version from its last read knows whether to look again.
  std::uint32_t version() const { return version_; }
  // Its world values were read since its last change: the next change moves the version on (a
  // change to a transform not read since the one before does not).
  bool current() const { return !stale_; }

  bool held() const { return held_; }
  void SetHeld(bool held) { held_ = held; }
  // Lets its holder (or a re-parenting that keeps the world pose) change a held transform.
  // The parent changed (re-parenting): the world values are derived again.
  void ParentChanged() { Changed(); }

  class HeldPoseWrite {
   public:
    explicit HeldPoseWrite(Transform& t) : t_(t), wasHeld_(t.held_) { t.held_ = false; }
    ~HeldPoseWrite() { t_.held_ = wasHeld_; }
    HeldPoseWrite(const HeldPoseWrite&) = delete;
    HeldPoseWrite& operator=(const HeldPoseWrite&) = delete;

   private:
    Transform& t_;
    bool wasHeld_;
  };

 private:
  void Changed() {
    if (!stale_) MarkStale();
  }
  void LocalPoseChanged() {
    translationOnly_ = TranslatesOnly(localPosition_, localRotation_, localScale_);
    Changed();
  }
  static bool TranslatesOnly(Vec3 position, Quat rotation, Vec3 scale);
  // A point of this object's space in its parent's.
  Vec3 ToParent(Vec3 local) const;
  void MarkStale();
  void Refresh() const;

  GameObject& owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  bool held_ = false;
  // No rotation, a scale of one and no negative zero in the position (see ToParent).
  bool translationOnly_ = true;
  // Derived world values; a stale object's descendants are all stale too.
  mutable bool stale_ = true;
  std::uint32_t version_ = 0;
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace engine
