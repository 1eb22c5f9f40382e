#pragma once
// Joints link the body on their own object to another body, or to the world when `connectedBody` is
// absent. `anchor` and `axis` are in the joint's object space; the other side's anchor is where the
// anchor lies when the joint first links (its rest pose). Linked bodies do not collide with each other.
//
// The link holds while the joint is enabled and active and both bodies are simulated (at least one of
// them dynamic). Disabling or removing the joint, or losing the connected body, releases the load:
// the bodies are woken and move freely. A joint whose object has no body does nothing (and says so
// in the log once).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

template <typename T>
class TypeBuilder;
class PhysicsWorld;
class Rigidbody;
namespace physics {
struct JointRecord;
class PhysicsScene;
}  // namespace physics

class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  // nullptr links to the world.
  void SetConnectedBody(Rigidbody* body);
  Vec3 anchor() const { return anchor_; }
  Vec3 axis() const { return axis_; }
  // A new anchor or axis sets a new rest pose.
  void SetAnchor(Vec3 anchor);
  void SetAxis(Vec3 axis);
  // Linked now.
  bool linked() const;

  static void Reflect(TypeBuilder<Joint>& t);

 protected:
  Joint() = default;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this when a setting changes.
  void SettingsChanged();

  Vec3 anchor_{};
  Vec3 axis_{1, 0, 0};

 private:
  friend class physics::PhysicsScene;

  void Leave();

  Ref<Rigidbody> connectedBody_;
  bool toWorld_ = true;  // no connected body was given; a given one that is removed releases the load
  PhysicsWorld* physics_ = nullptr;
  physics::JointRecord* record_ = nullptr;  // owned by the physics scene while the joint is enabled
};

// Turns about `axis` through `anchor`; with `useLimits`, between `min` and `max` degrees from the rest
// pose (right-hand rule about the axis).
class HingeJoint : public Joint {
 public:
  bool useLimits() const { return useLimits_; }
  float minAngle() const { return min_; }
  float maxAngle() const { return max_; }
  void SetLimits(bool useLimits, float minDegrees, float maxDegrees);

  static void Reflect(TypeBuilder<HingeJoint>& t);

 private:
  bool useLimits_ = false;
  float min_ = -90;
  float max_ = 90;
};

// A ball joint with a cone and a twist limit, for shoulders, hips and necks: the connected side may
// twist about `axis` by up to `twistLimit` degrees either way and swing away from it by up to
// `swing1Limit` degrees about `swingAxis` and `swing2Limit` degrees about the third axis.
class CharacterJoint : public Joint {
 public:
  Vec3 swingAxis() const { return swingAxis_; }
  float twistLimit() const { return twistLimit_; }
  float swing1Limit() const { return swing1Limit_; }
  float swing2Limit() const { return swing2Limit_; }
  void SetLimits(float twistDegrees, float swing1Degrees, float swing2Degrees);

  static void Reflect(TypeBuilder<CharacterJoint>& t);

 private:
  Vec3 swingAxis_{0, 1, 0};
  float twistLimit_ = 20;
  float swing1Limit_ = 40;
  float swing2Limit_ = 40;
};

}  // namespace engine
