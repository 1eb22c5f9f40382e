#pragma once
// A physics body on a scene object.
//
// A dynamic body is moved by the simulation and writes its object's transform after every fixed step
// (or, with `interpolate`, every frame with a pose blended between the last two steps, so motion stays
// smooth when steps are rare, as in slow motion). A kinematic body follows its object's transform and
// pushes dynamic bodies out of its way. Moving the transform of a dynamic body puts the body there
// (it keeps its velocity).
//
// The body's solids are the colliders on its object and on child objects that have no body of their
// own (a compound body); its centre of mass is their volume-weighted centre, the object's origin when
// it has none.
//
// Lifecycle: the body joins the simulation when it is enabled and active (OnEnable) and leaves it when
// disabled, deactivated or removed. Its velocities are kept while it is out.
//
// Sleeping: a dynamic body at rest for half a second of simulated time sleeps and costs nothing per
// step until something touches it, pushes it (a force, a velocity) or moves its transform. With
// `startAsleep` a body that joins at rest sleeps from its first step: for what a level places
// standing (characters, props on the floor or hanging), so a crowded level is not simulated while
// it settles. It stays where it was placed until woken, even in the air.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

template <typename T>
class TypeBuilder;
class PhysicsWorld;
namespace physics {
struct BodyRecord;
class PhysicsScene;
}  // namespace physics

enum class ForceMode {
  Force,          // continuous, in newtons: applied over the next fixed step
  Acceleration,   // continuous, ignoring mass
  Impulse,        // at once, in newton-seconds
  VelocityChange  // at once, ignoring mass
};

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  // Linear and angular damping per second (0 = none): the velocity loses drag × dt of itself per step.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  bool interpolate() const { return interpolate_; }
  void SetInterpolate(bool interpolate);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  // Joins the simulation asleep when at rest (see above); read when the body joins.
  bool startAsleep() const { return startAsleep_; }
  void SetStartAsleep(bool startAsleep) { startAsleep_ = startAsleep; }

  // While on, the body follows its transform as a kinematic body does, whatever its own kinematic
  // flag (the replay player drives replayed bodies so); off gives it back to that flag.
  void SetDrivenByTransform(bool driven);
  bool drivenByTransform() const { return drivenByTransform_; }
  // Kinematic, or driven by its transform.
  bool followsTransform() const { return isKinematic_ || drivenByTransform_; }

  // Units per second; radians per second about each world axis. Setting them on a body that follows
  // its transform has no effect.
  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);
  // At the centre of mass, in world axes. Ignored by bodies that follow their transform and by bodies
  // out of the simulation.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // The simulated pose of the object (the transform may show an interpolated one).
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;
  bool IsSleeping() const;
  void WakeUp();
  // In the simulation now.
  bool simulated() const { return record_ != nullptr; }

  static void Reflect(TypeBuilder<Rigidbody>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class physics::PhysicsScene;

  void Leave();

  float mass_ = 1;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool interpolate_ = false;
  bool freezeRotation_ = false;
  bool startAsleep_ = false;
  bool drivenByTransform_ = false;

  Vec3 savedVelocity_{};
  Vec3 savedAngularVelocity_{};
  PhysicsWorld* physics_ = nullptr;
  physics::BodyRecord* record_ = nullptr;  // owned by the physics scene while the body is simulated
};

}  // namespace engine
