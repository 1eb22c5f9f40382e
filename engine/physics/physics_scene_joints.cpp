// Joints: Bullet constraints made and released as the joints and their bodies come and go.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {
namespace {

// A frame at `origin` whose `primary` column (0 = x, 2 = z) is `axis`; for x, `secondary` picks y.
btTransform JointFrame(const btVector3& origin, btVector3 axis, btVector3 secondary, int primary) {
  if (axis.length2() < btScalar(1e-12)) axis = btVector3(1, 0, 0);
  axis.normalize();
  btVector3 u, v;
  btPlaneSpace1(axis, u, v);
  if (primary == 0) {
    // x = axis, y = secondary made perpendicular, z = x × y.
    btVector3 y = secondary - axis * axis.dot(secondary);
    y = y.length2() > btScalar(1e-12) ? y.normalized() : u;
    const btVector3 z = axis.cross(y);
    return btTransform(btMatrix3x3(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z()),
                       origin);
  }
  // z = axis.
  return btTransform(btMatrix3x3(u.x(), v.x(), axis.x(), u.y(), v.y(), axis.y(), u.z(), v.z(), axis.z()),
                     origin);
}

btTransform ObjectPose(const BodyRecord& b) { return b.body->getWorldTransform() * b.centerOfMass.inverse(); }

template <typename T>
void EraseValue(std::vector<T*>& list, const T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

void PhysicsScene::AddJoint(Joint& component) {
  if (component.record_) return;
  auto record = std::make_unique<JointRecord>();
  record->component = &component;
  record->slot = joints_.size();
  component.record_ = record.get();
  joints_.push_back(std::move(record));
  // Room for a look-over of every joint, each found from both its bodies, made while the level loads.
  if (jointsChanged_.capacity() < joints_.size()) jointsChanged_.reserve(2 * joints_.size());
  if (jointsToLook_.capacity() < 3 * joints_.size()) jointsToLook_.reserve(6 * joints_.size());
  LookOverAllJoints();
}

void PhysicsScene::RemoveJoint(Joint& component) {
  JointRecord* record = component.record_;
  if (record == nullptr) return;
  Unlink(*record);
  LookOverAllJoints();  // before the record goes: the lists may hold it
  component.record_ = nullptr;
  const std::size_t slot = record->slot;
  if (slot + 1 != joints_.size()) {
    joints_[slot] = std::move(joints_.back());
    joints_[slot]->slot = slot;
  }
  joints_.pop_back();
}

void PhysicsScene::JointChanged(Joint& component, bool restChanged) {
  JointRecord* record = component.record_;
  if (record == nullptr) return;
  Unlink(*record);
  if (restChanged) record->restKnown = false;
  LookOverJointAgain(*record);
}

void PhysicsScene::LookOverJointsOf(BodyRecord& b) {
  jointsDirty_ = true;
  if (jointsLookAll_ || b.jointsToLookOver) return;
  b.jointsToLookOver = true;
  jointBodiesChanged_.push_back(&b);
}

void PhysicsScene::LookOverJointAgain(JointRecord& j) {
  jointsDirty_ = true;
  if (jointsLookAll_ || j.toLookOver) return;
  j.toLookOver = true;
  jointsChanged_.push_back(&j);
}

void PhysicsScene::LookOverAllJoints() {
  jointsDirty_ = true;
  jointsLookAll_ = true;
  for (BodyRecord* body : jointBodiesChanged_) body->jointsToLookOver = false;
  for (JointRecord* joint : jointsChanged_) joint->toLookOver = false;
  jointBodiesChanged_.clear();
  jointsChanged_.clear();
}

void PhysicsScene::LinkJoints() {
  jointsDirty_ = false;
  if (jointsLookAll_) {
    jointsLookAll_ = false;
    for (auto& body : bodies_) body->jointsOn.clear();
    for (auto& record : joints_) LookOverJoint(*record);
    return;
  }
  // Only the joints that can have changed, in the order of the joint list, as a look-over of them
  // all would meet them: Bullet solves the joints in the order they were linked.
  jointsToLook_.clear();
  for (BodyRecord* body : jointBodiesChanged_) {
    body->jointsToLookOver = false;
    jointsToLook_.insert(jointsToLook_.end(), body->jointsOn.begin(), body->jointsOn.end());
  }
  for (JointRecord* joint : jointsChanged_) joint->toLookOver = false;
  jointsToLook_.insert(jointsToLook_.end(), jointsChanged_.begin(), jointsChanged_.end());
  jointBodiesChanged_.clear();
  jointsChanged_.clear();
  std::sort(jointsToLook_.begin(), jointsToLook_.end(),
            [](const JointRecord* x, const JointRecord* y) { return x->slot < y->slot; });
  jointsToLook_.erase(std::unique(jointsToLook_.begin(), jointsToLook_.end()), jointsToLook_.end());
  for (JointRecord* joint : jointsToLook_) LookOverJoint(*joint);
}

void PhysicsScene::LookOverJoint(JointRecord& j) {
  const Joint& joint = *j.component;
  Rigidbody* ownBody = j.ownBody.Get();
  if (ownBody == nullptr || ownBody->record_ == nullptr) {
    // Not found yet, or out of the simulation (perhaps removed): look again.
    ownBody = joint.GetComponent<Rigidbody>();
    j.ownBody = ownBody;
  }
  if (ownBody == nullptr) {
    if (!j.warnedNoBody) {
      j.warnedNoBody = true;
      log::Warning("joint on '" + joint.gameObject().Path() +
                   "' has no Rigidbody on its object; it does nothing");
    }
    if (j.constraint) Release(j);
    return;
  }
  BodyRecord* own = ownBody->record_;
  BodyRecord* other = nullptr;
  bool otherReady = joint.toWorld_;
  if (!joint.toWorld_) {
    Rigidbody* connected = joint.connectedBody();
    other = connected ? connected->record_ : nullptr;
    otherReady = other != nullptr && other != own;
  }
  // Found again from these bodies when they change.
  for (BodyRecord* body : {own, other}) {
    if (body && std::find(body->jointsOn.begin(), body->jointsOn.end(), &j) == body->jointsOn.end())
      body->jointsOn.push_back(&j);
  }
  // At least one side must be moved by the simulation for the link to mean anything.
  const bool linkable = own != nullptr && otherReady && (!own->kinematic || (other && !other->kinematic));
  if (j.constraint && (!linkable || j.own != own || j.other != other)) Release(j);
  if (!j.constraint && linkable) Link(j, *own, other);
}

void PhysicsScene::Link(JointRecord& j, BodyRecord& own, BodyRecord* other) {
  SyncIdle(own);
  if (other) SyncIdle(*other);
  const Joint& joint = *j.component;
  if (!j.restKnown) {
    const Vec3 scale = joint.gameObject().transform().lossyScale();
    btVector3 secondary(0, 1, 0);
    int primary = 2;
    if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
      secondary = ToBt(character->swingAxis());
      primary = 0;
    }
    j.frameInOwnObject =
        JointFrame(ToBt(Scale(joint.anchor(), scale)), ToBt(joint.axis()), secondary, primary);
    const btTransform world = ObjectPose(own) * j.frameInOwnObject;
    j.frameInOther = other ? ObjectPose(*other).inverse() * world : world;
    j.restKnown = true;
  }
  const btTransform inOwn = own.centerOfMass.inverse() * j.frameInOwnObject;
  const btTransform inOther = other ? other->centerOfMass.inverse() * j.frameInOther : j.frameInOther;
  btRigidBody& bodyA = *own.body;
  btRigidBody& bodyB = other ? *other->body : btTypedConstraint::getFixedBody();

  if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
    auto constraint = std::make_unique<btHingeConstraint>(bodyA, bodyB, inOwn, inOther);
    if (hinge->useLimits())
      constraint->setLimit(hinge->minAngle() * SIMD_RADS_PER_DEG, hinge->maxAngle() * SIMD_RADS_PER_DEG);
    j.constraint = std::move(constraint);
  } else if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
    auto constraint = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, inOwn, inOther);
    // Bullet twists about the frame's x (the joint's axis) and swings first about z, then about y
    // (the swing axis).
    constraint->setLimit(character->swing2Limit() * SIMD_RADS_PER_DEG,
                         character->swing1Limit() * SIMD_RADS_PER_DEG,
                         character->twistLimit() * SIMD_RADS_PER_DEG);
    j.constraint = std::move(constraint);
  } else {
    return;
  }
  dynamics_->addConstraint(j.constraint.get(), /*disableCollisionsBetweenLinkedBodies=*/other != nullptr);
  j.own = &own;
  j.other = other;
  own.joints.push_back(&j);
  if (other) other->joints.push_back(&j);
  own.body->activate(true);
  if (other) other->body->activate(true);
}

void PhysicsScene::Unlink(JointRecord& j) {
  Release(j);
  LookOverJointAgain(j);
}

void PhysicsScene::Release(JointRecord& j) {
  if (j.constraint) {
    dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  // Released: whatever hung on the joint moves on its own.
  if (j.own) {
    EraseValue(j.own->joints, &j);
    j.own->body->activate(true);
  }
  if (j.other) {
    EraseValue(j.other->joints, &j);
    j.other->body->activate(true);
  }
  j.own = nullptr;
  j.other = nullptr;
}

void PhysicsScene::UnlinkJointsOf(BodyRecord& b) {
  while (!b.joints.empty()) Unlink(*b.joints.back());
}

}  // namespace engine::physics
