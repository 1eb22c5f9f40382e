/*
 * Connects a Rigidbody component to its Bullet body, reached through record_ while the body is
 * simulated. OnEnable adds the body to the scene, and OnDisable or the destructor takes it out.
 * Setters for properties such as mass and drag store the value first, so it holds outside the
 * simulation too, and pass it on only if a record exists. Velocities come from Bullet while there
 * is a record and from the saved fields otherwise.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics::FromBt;
using physics::ToBt;

Rigidbody::~Rigidbody() { Leave(); }

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("interpolate", &Rigidbody::interpolate_)
      .Field("freezeRotation", &Rigidbody::freezeRotation_)
      .Field("startAsleep", &Rigidbody::startAsleep_)
      .State("drivenByTransform", &Rigidbody::drivenByTransform_)
      .Property("velocity", [](const Rigidbody& r) { return r.velocity(); })
      .Property("angularVelocity", [](const Rigidbody& r) { return r.angularVelocity(); })
      .Operation("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::OnEnable() {
  physics_ = &PhysicsWorld::Of(world());
  physics_->scene().AddBody(*this);
}

void Rigidbody::OnDisable() { Leave(); }

void Rigidbody::OnDestroy() {
  if (physics_) physics_->scene().BodyDestroyed(*this);
}

void Rigidbody::Leave() {
  // Does nothing without a record, so the destructor can call it for a body that never joined.
  if (record_ && physics_) physics_->scene().RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  if (record_) physics_->scene().BodyStateChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  // Read before the flag changes, so the test below can compare the old answer with the new one.
  const bool followed = followsTransform();
  isKinematic_ = kinematic;
  // A body driven by its transform follows it either way: nothing changes for the simulation.
  if (record_ && followed != followsTransform()) physics_->scene().BodyStateChanged(*this);
}

void Rigidbody::SetDrivenByTransform(bool driven) {
  if (drivenByTransform_ == driven) return;
  const bool followed = followsTransform();
  drivenByTransform_ = driven;
  // A kinematic body follows its transform either way: nothing changes for the simulation, unless
  // it was parked while driven (see BodyRecord::parked).
  if (record_ && (followed != followsTransform() || (!driven && record_->parked)))
    physics_->scene().BodyStateChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (record_) {
    physics_->scene().ApplyGravityAndDamping(*record_);
    // Gravity does nothing to a body that follows its transform; a parked one would wake.
    if (!record_->kinematic) record_->body->activate(true);
  }
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag;
  if (record_) physics_->scene().ApplyGravityAndDamping(*record_);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = angularDrag;
  if (record_) physics_->scene().ApplyGravityAndDamping(*record_);
}

void Rigidbody::SetInterpolate(bool interpolate) { interpolate_ = interpolate; }

void Rigidbody::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (record_) {
    physics_->scene().ApplyGravityAndDamping(*record_);
    // Clears the spin the body already has, which would otherwise be left over from before the
    // freeze.
    if (freeze) record_->body->setAngularVelocity(btVector3(0, 0, 0));
  }
}

Vec3 Rigidbody::velocity() const {
  return record_ ? FromBt(record_->body->getLinearVelocity()) : savedVelocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  // Out of the simulation there is no Bullet body to hold the velocity, so it goes to the saved
  // field, where velocity() reads it back.
  if (record_ == nullptr) {
    savedVelocity_ = velocity;
    return;
  }
  if (record_->kinematic) return;
  record_->body->setLinearVelocity(ToBt(velocity));
  // Setting a velocity does not wake a body in Bullet, and a sleeping body is not moved, so
  // without this the new velocity would have no effect yet.
  record_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return record_ ? FromBt(record_->body->getAngularVelocity()) : savedAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
  if (record_ == nullptr) {
    savedAngularVelocity_ = radiansPerSecond;
    return;
  }
  if (record_->kinematic) return;
  record_->body->setAngularVelocity(ToBt(radiansPerSecond));
  record_->body->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (record_ == nullptr || record_->kinematic) return;
  btRigidBody& body = *record_->body;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Dividing by the inverse mass multiplies by the mass, which Bullet divides out again when
      // it integrates the force. For a mass of 4 the inverse is 0.25, so an acceleration of 3
      // becomes a force of 12.
      body.applyCentralForce(f / body.getInvMass());
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // setLinearVelocity takes the value as it is, so the linear factor, which the force and
      // impulse calls apply themselves, is applied here to keep locked axes still.
      body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (record_ == nullptr || record_->kinematic) return;
  btRigidBody& body = *record_->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Resistance to turning can differ by axis, so there is no single mass to multiply by as in
      // AddForce; the scene gets the acceleration with the angular factor already applied.
      physics_->scene().AddAngularAcceleration(*record_, t * body.getAngularFactor());
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

Vec3 Rigidbody::position() const {
  if (record_ == nullptr) return transform().position();
  physics_->scene().SyncIdle(*record_);
  // Bullet places a body by its centre of mass, so the offset from the object's origin is undone
  // here. With the centre 0.5 above the origin and no rotation, a body at height 2.5 gives an
  // object at height 2.
  return FromBt((record_->body->getWorldTransform() * record_->centerOfMass.inverse()).getOrigin());
}

Quat Rigidbody::rotation() const {
  if (record_ == nullptr) return transform().rotation();
  physics_->scene().SyncIdle(*record_);
  return physics::RotationOf(record_->body->getWorldTransform() * record_->centerOfMass.inverse());
}

Vec3 Rigidbody::worldCenterOfMass() const {
  // The offset of the centre is held in the record, so without one the object's own position is
  // returned.
  if (record_ == nullptr) return transform().position();
  physics_->scene().SyncIdle(*record_);
  return FromBt(record_->body->getWorldTransform().getOrigin());
}

bool Rigidbody::IsSleeping() const {
  return record_ != nullptr && record_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (record_) record_->body->activate(true);
}

}  // namespace engine
