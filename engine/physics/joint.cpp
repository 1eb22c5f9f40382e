/*
 * Keeps joints and their settings in step with the physics scene, which owns the actual link.
 * Enabling a joint adds it to the scene, and disabling or destroying it removes it. Setters store
 * the new value first and then report it if the joint has a record, saying whether the rest pose
 * must be taken anew.
 */
#include "engine/physics/joint.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Joint::~Joint() { Leave(); }

void Joint::Reflect(TypeBuilder<Joint>& t) {
  t.Field("connectedBody", &Joint::connectedBody_)
      .Field("anchor", &Joint::anchor_)
      .Field("axis", &Joint::axis_)
      .Property("linked", [](const Joint& j) { return j.linked(); });
}

// Decided once the fields are bound, so that a connected body lost later is not mistaken for a
// link to the world.
void Joint::Awake() { toWorld_ = !connectedBody_; }

void Joint::OnEnable() {
  physics_ = &PhysicsWorld::Of(world());
  physics_->scene().AddJoint(*this);
}

void Joint::OnDisable() { Leave(); }

void Joint::Leave() {
  if (record_ && physics_) physics_->scene().RemoveJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  toWorld_ = body == nullptr;
  // Another body needs a new rest pose, since the other side's anchor is fixed relative to it.
  if (record_) physics_->scene().JointChanged(*this, /*restChanged=*/true);
}

void Joint::SetAnchor(Vec3 anchor) {
  anchor_ = anchor;
  if (record_) physics_->scene().JointChanged(*this, /*restChanged=*/true);
}

void Joint::SetAxis(Vec3 axis) {
  axis_ = axis;
  if (record_) physics_->scene().JointChanged(*this, /*restChanged=*/true);
}

// A record alone is not enough: an enabled joint can have one without a constraint.
bool Joint::linked() const { return record_ != nullptr && record_->constraint != nullptr; }

void Joint::SettingsChanged() {
  // Limits are measured from the rest pose, so changing them must keep it.
  if (record_) physics_->scene().JointChanged(*this, /*restChanged=*/false);
}

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& t) {
  t.Field("useLimits", &HingeJoint::useLimits_)
      .Field("min", &HingeJoint::min_)
      .Field("max", &HingeJoint::max_);
}

void HingeJoint::SetLimits(bool useLimits, float minDegrees, float maxDegrees) {
  useLimits_ = useLimits;
  min_ = minDegrees;
  max_ = maxDegrees;
  // Reported once, after all three values are stored, so the scene does not see a new minimum with
  // an old maximum.
  SettingsChanged();
}

void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& t) {
  t.Field("swingAxis", &CharacterJoint::swingAxis_)
      .Field("twistLimit", &CharacterJoint::twistLimit_)
      .Field("swing1Limit", &CharacterJoint::swing1Limit_)
      .Field("swing2Limit", &CharacterJoint::swing2Limit_);
}

void CharacterJoint::SetLimits(float twistDegrees, float swing1Degrees, float swing2Degrees) {
  twistLimit_ = twistDegrees;
  swing1Limit_ = swing1Degrees;
  swing2Limit_ = swing2Degrees;
  SettingsChanged();
}

}  // namespace engine
