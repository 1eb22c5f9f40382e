// Simulated bodies: joining and leaving Bullet, their compound shapes, mass and settings, and writing
// their poses back to transforms.
#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {
namespace {

constexpr btScalar kMinMass = btScalar(1e-4);

int DepthOf(const GameObject& object) {
  int depth = 0;
  for (const GameObject* p = object.parent(); p != nullptr; p = p->parent()) ++depth;
  return depth;
}

bool IsIdentity(const btTransform& t) {
  constexpr btScalar kTiny = btScalar(1e-6);
  if (t.getOrigin().length2() > kTiny * kTiny) return false;
  const btMatrix3x3& m = t.getBasis();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (std::fabs(m[i][j] - (i == j ? 1 : 0)) > kTiny) return false;
    }
  }
  return true;
}

// The colliders on `object` and below it that belong to a body there: the search stops at objects
// with a body of their own (a ragdoll's limbs under a character's root), whose colliders are theirs.
bool HasBody(const GameObject& object) {
  for (const auto& c : object.components()) {
    // By the type index its object keeps: the other components are not read.
    if (ComponentCast<Rigidbody>(c.get(), c.typeIndex) != nullptr && !c->destroyed()) return true;
  }
  return false;
}

void CollidersOfBody(const GameObject& object, std::vector<Collider*>& out) {
  if (!object.activeInHierarchy()) return;
  object.GetComponents(out);
  for (const GameObject* child : object.children()) {
    if (!HasBody(*child)) CollidersOfBody(*child, out);
  }
}

template <typename T>
void EraseValue(std::vector<T*>& list, const T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

void PhysicsScene::AddBody(Rigidbody& component) {
  if (component.record_) return;
  std::unique_ptr<BodyRecord> record;
  const bool newRecord = spareBodies_.empty();
  if (newRecord) {
    record = std::make_unique<BodyRecord>();
    // Room made with the level for what a death adds: a limb's collider switched on and its joints
    // linked (a chest holds four) would each grow an empty list in the kill frame.
    record->solids.reserve(2);
    record->triggers.reserve(1);
    record->joints.reserve(4);
  } else {
    record = std::move(spareBodies_.back());
    spareBodies_.pop_back();
  }
  BodyRecord& b = *record;
  b.component = &component;
  b.slot = bodies_.size();
  Transform& transform = component.gameObject().transform();
  b.syncedPosition = transform.position();
  b.syncedRotation = transform.rotation();
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, emptyShape_.get(), btVector3(0, 0, 0));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kProxyBody);
  const btTransform pose = ToBt(b.syncedPosition, b.syncedRotation);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.previous = b.current = pose;
  b.depth = DepthOf(component.gameObject());
  bodies_.push_back(std::move(record));
  // Room for every body to be moved or watched at once, made while the level loads.
  if (movedBodies_.capacity() < bodies_.size()) movedBodies_.reserve(2 * bodies_.size());
  if (watched_.capacity() < bodies_.size()) watched_.reserve(2 * bodies_.size());
  if (jointBodiesChanged_.capacity() < bodies_.size()) jointBodiesChanged_.reserve(2 * bodies_.size());
  watchedDirty_ = true;
  component.record_ = &b;

  // The colliders below that now belong to this body move over to it.
  std::vector<Collider*> below = std::move(belowScratch_);
  below.clear();
  CollidersOfBody(component.gameObject(), below);
  for (Collider* collider : below) {
    ColliderRecord* rec = collider->record_;
    if (rec == nullptr || rec->body == &b) continue;
    Detach(*rec, /*rebuildBody=*/true);
    Attach(*rec);  // joins `b` without rebuilding it: b is rebuilt once below
    MarkFresh(*rec);
  }
  belowScratch_ = std::move(below);
  RebuildBody(b);
  if (newRecord && b.solids.empty() && b.triggers.empty()) {
    // A body without colliders yet (a living character's limb) gets one when it dies: its record is
    // made now, with the level, not in the kill frame. Only with a new body record, so that bodies
    // switched off and on again never pile them up.
    spareColliders_.push_back(NewColliderRecord());
    KeepRoomForColliders();
  }
  if (!b.kinematic) {
    b.body->setLinearVelocity(ToBt(component.savedVelocity_));
    b.body->setAngularVelocity(ToBt(component.savedAngularVelocity_));
  }
  if (component.startAsleep()) startingAsleep_.push_back(&b);
  writeOrderDirty_ = true;
  LookOverAllJoints();
}

void PhysicsScene::PutToSleepThoseStartingAsleep() {
  for (BodyRecord* b : startingAsleep_) {
    btRigidBody& body = *b->body;
    // Only a body still at rest: one pushed or thrown since it joined keeps going.
    const bool atRest = body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero() &&
                        body.getTotalForce().isZero() && body.getTotalTorque().isZero();
    if (!b->kinematic && b->inWorld && atRest) body.setActivationState(ISLAND_SLEEPING);
  }
  startingAsleep_.clear();
}

void PhysicsScene::RemoveBody(Rigidbody& component) {
  BodyRecord* record = component.record_;
  if (record == nullptr) return;
  BodyRecord& b = *record;
  if (!b.kinematic) {
    component.savedVelocity_ = FromBt(b.body->getLinearVelocity());
    component.savedAngularVelocity_ = FromBt(b.body->getAngularVelocity());
  }
  UnlinkJointsOf(b);
  EraseValue(startingAsleep_, &b);
  UnlistMoved(b);
  CountSimulated(b, false);
  // Its colliders wait for it (or leave with it, when their objects go too).
  while (!b.solids.empty() || !b.triggers.empty()) {
    ColliderRecord& c = b.solids.empty() ? *b.triggers.back() : *b.solids.back();
    Detach(c, /*rebuildBody=*/false);
    ForgetPairs(c);
  }
  RemoveFromWorld(b);
  b.body->setCollisionShape(emptyShape_.get());
  b.compound.reset();
  component.record_ = nullptr;
  const std::size_t slot = b.slot;
  std::unique_ptr<BodyRecord> gone = std::move(bodies_[slot]);
  if (slot + 1 != bodies_.size()) {
    bodies_[slot] = std::move(bodies_.back());
    bodies_[slot]->slot = slot;
  }
  bodies_.pop_back();
  watchedDirty_ = true;
  RecycleBody(*gone);
  spareBodies_.push_back(std::move(gone));
  writeOrderDirty_ = true;
  LookOverAllJoints();
}

// A record taken out of the world keeps its lists' memory and its Bullet body (made anew when it is
// taken again), so that a body switched off and on again (the replay's jump to its first pose, a
// ragdoll limb) allocates nothing.
void PhysicsScene::RecycleBody(BodyRecord& b) {
  std::vector<ColliderRecord*> solids = std::move(b.solids);
  std::vector<ColliderRecord*> triggers = std::move(b.triggers);
  std::vector<JointRecord*> joints = std::move(b.joints);
  std::vector<JointRecord*> jointsOn = std::move(b.jointsOn);
  solids.clear();
  triggers.clear();
  joints.clear();
  jointsOn.clear();
  b = BodyRecord{};
  b.solids = std::move(solids);
  b.triggers = std::move(triggers);
  b.joints = std::move(joints);
  b.jointsOn = std::move(jointsOn);
}

void PhysicsScene::BodyDestroyed(Rigidbody& component) {
  std::vector<Collider*> below = std::move(belowScratch_);
  below.clear();
  component.gameObject().GetComponentsInChildren(below);
  for (Collider* collider : below) {
    if (collider->record_ && collider->record_->attachment == Attachment::Parked)
      Reattach(*collider->record_);
  }
  belowScratch_ = std::move(below);
}

void PhysicsScene::BodyStateChanged(Rigidbody& component) {
  BodyRecord* b = component.record_;
  if (b == nullptr) return;
  SyncIdle(*b);
  const bool wasKinematic = b->kinematic;
  if (!wasKinematic && component.followsTransform() && b->inWorld && !b->solids.empty()) {
    TurnKinematicInPlace(*b);
    return;
  }
  RemoveFromWorld(*b);
  ApplyMass(*b);
  if (wasKinematic && !b->kinematic) {
    // A body let go by its transform starts at rest.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->previous = b->current = b->body->getWorldTransform();
  }
  AddToWorld(*b);
  if (wasKinematic != b->kinematic) {
    writeOrderDirty_ = true;
    LookOverJointsOf(*b);
  }
}

// A falling limb the replay takes over stays in the world: leaving it and joining again costs the
// broadphase a proxy and a search of every pair, and a replay takes over a dozen ragdolls at once.
// It takes the place Bullet gives a kinematic body it adds (the static group, meeting all but the
// static), keeps its manifolds with dynamic bodies, and its pairs with what a kinematic body does
// not meet go before the next step. (The other way, a body let go keeps no pairs to go by: it
// joins again, so that the broadphase finds the static ground it rests on at once.)
void PhysicsScene::TurnKinematicInPlace(BodyRecord& b) {
  ApplyMass(b);
  btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
  proxy->m_collisionFilterGroup = btBroadphaseProxy::StaticFilter;
  proxy->m_collisionFilterMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  pairsToFilter_ = true;
  writeOrderDirty_ = true;
  // A body turning kinematic can only end links, those of its joints with nothing simulated on
  // either side: they go now, and no joint needs another look.
  for (std::size_t i = b.joints.size(); i-- > 0;) {
    JointRecord& j = *b.joints[i];
    if (j.own->kinematic && (j.other == nullptr || j.other->kinematic)) Release(j);
  }
}

void PhysicsScene::CountSimulated(BodyRecord& b, bool simulated) {
  if (simulated == b.countedSimulated) return;
  b.countedSimulated = simulated;
  const bool wasQuiet = Quiet();
  simulatedBodies_ = simulated ? simulatedBodies_ + 1 : simulatedBodies_ - 1;
  if (wasQuiet == Quiet()) return;
  // A parked body meets a simulated one as a kinematic body does: awake, so that it pushes it.
  for (auto& record : bodies_) {
    if (record->parked && record->kinematic && record.get() != &b)
      record->body->forceActivationState(Quiet() ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  }
}

void PhysicsScene::DropFilteredPairs() {
  pairsToFilter_ = false;
  struct Filtered final : btOverlapCallback {
    explicit Filtered(const btHashedOverlappingPairCache& cache) : cache(cache) {}
    bool processOverlap(btBroadphasePair& pair) override {
      return !cache.needsBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }
    const btHashedOverlappingPairCache& cache;
  };
  auto& cache = static_cast<btHashedOverlappingPairCache&>(*broadphase_->getOverlappingPairCache());
  Filtered filtered(cache);
  cache.processAllOverlappingPairs(&filtered, dispatcher_.get());
}

void PhysicsScene::ApplyGravityAndDamping(BodyRecord& b) {
  const Rigidbody& c = *b.component;
  // Gravity is set per body, so re-adding a body to the world never resets it.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->setGravity(c.useGravity() && !b.kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
  b.body->setDamping(DampingFor(c.drag(), dampingStep_), DampingFor(c.angularDrag(), dampingStep_));
  b.body->setAngularFactor(c.freezeRotation() ? btScalar(0) : btScalar(1));
}

void PhysicsScene::RebuildBody(BodyRecord& b) {
  SyncIdle(b);
  UnlinkJointsOf(b);  // joint frames are in centre-of-mass space
  // A parked body in a quiet world keeps its place in Bullet's world, shelved there when it loses
  // its last solid: with no pairs to clean its shape changes in place, where taking it out would
  // have Bullet look through every pair (the kill-cam start switches off a dozen ragdolls' colliders).
  const bool inPlace = b.parked && b.inWorld && Quiet();
  if (!inPlace) {
    RemoveFromWorld(b);
  } else if (pairsToFilter_) {
    DropFilteredPairs();
  }
  const btTransform objectPose = b.body->getWorldTransform() * b.centerOfMass.inverse();

  btScalar totalVolume = 0;
  btVector3 centre(0, 0, 0);
  for (ColliderRecord* solid : b.solids) {
    const btScalar volume = std::max(solid->dims.Volume(), btScalar(1e-9));
    centre += solid->inBodyObject.getOrigin() * volume;
    totalVolume += volume;
  }
  b.centerOfMass.setIdentity();
  if (totalVolume > 0) b.centerOfMass.setOrigin(centre / totalVolume);
  const btTransform toCentre = b.centerOfMass.inverse();

  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = emptyShape_.get();
  if (b.solids.size() == 1 && IsIdentity(toCentre * b.solids[0]->inBodyObject)) {
    ColliderRecord& only = *b.solids[0];
    only.local.setIdentity();
    only.childIndex = -1;
    shape = only.shape.get();
  } else if (!b.solids.empty()) {
    compound = std::make_unique<btCompoundShape>(/*enableDynamicAabbTree=*/b.solids.size() > 8,
                                                 static_cast<int>(b.solids.size()));
    for (ColliderRecord* solid : b.solids) {
      solid->local = toCentre * solid->inBodyObject;
      solid->childIndex = compound->getNumChildShapes();
      compound->addChildShape(solid->local, solid->shape.get());
    }
    shape = compound.get();
  }
  for (ColliderRecord* trigger : b.triggers) trigger->local = toCentre * trigger->inBodyObject;
  b.reach = 0;
  for (ColliderRecord* solid : b.solids) {
    b.reach = std::max(b.reach, solid->local.getOrigin().length() + solid->dims.BoundingRadius());
  }
  b.body->setCollisionShape(shape);
  b.compound = std::move(compound);  // the old compound goes only now that nothing uses it

  const btTransform frame = objectPose * b.centerOfMass;
  b.body->setWorldTransform(frame);
  b.body->setInterpolationWorldTransform(frame);
  b.previous = b.current = frame;
  ApplyMass(b);
  if (inPlace) {
    if (!b.parked) RemoveFromWorld(b);  // no longer driven after all: it joins again as it is
    RefitBody(b);
    watchedDirty_ = true;  // a shelved body is idle
  }
  AddToWorld(b);
  b.built = true;
  for (ColliderRecord* trigger : b.triggers) PlaceObject(*trigger, frame * trigger->local);
  LookOverJointsOf(b);
}

void PhysicsScene::ApplyMass(BodyRecord& b) {
  const Rigidbody& c = *b.component;
  b.kinematic = c.followsTransform();
  b.parked = c.drivenByTransform();
  CountSimulated(b, !b.kinematic);
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // A parked body asleep is passed by in each of Bullet's per-step walks.
    body.forceActivationState(b.parked && Quiet() ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  } else {
    const btScalar mass = std::max(btScalar(c.mass()), kMinMass);
    body.setMassProps(mass, Inertia(b, mass));
    body.setCollisionFlags(body.getCollisionFlags() &
                           ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.updateInertiaTensor();
  ApplyGravityAndDamping(b);
}

btVector3 PhysicsScene::Inertia(const BodyRecord& b, btScalar mass) const {
  if (b.solids.empty()) return btVector3(1, 1, 1) * (btScalar(0.1) * mass);  // a half-unit ball's
  btScalar totalVolume = 0;
  for (const ColliderRecord* solid : b.solids) totalVolume += std::max(solid->dims.Volume(), btScalar(1e-9));
  // The solids' inertia about the centre of mass (parallel axes), keeping the diagonal.
  btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (const ColliderRecord* solid : b.solids) {
    const btScalar share = mass * std::max(solid->dims.Volume(), btScalar(1e-9)) / totalVolume;
    btVector3 own;
    solid->shape->calculateLocalInertia(share, own);
    const btMatrix3x3& r = solid->local.getBasis();
    btMatrix3x3 diagonal;
    diagonal.setValue(own.x(), 0, 0, 0, own.y(), 0, 0, 0, own.z());
    const btMatrix3x3 rotated = r * diagonal * r.transpose();
    const btVector3 d = solid->local.getOrigin();
    const btScalar d2 = d.length2();
    btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), d2 - d.y() * d.y(),
                      -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
    for (int i = 0; i < 3; ++i) sum[i] += rotated[i] + shift[i] * share;
  }
  return btVector3(sum[0][0], sum[1][1], sum[2][2]);
}

void PhysicsScene::AddToWorld(BodyRecord& b) {
  if (b.inWorld) return;
  // A kinematic body without solids (a living character's limb, its collider off) has nothing to
  // simulate or collide: it stays out of the dynamics world, costing nothing per step, until it
  // gets a solid or is let go.
  if (b.kinematic && b.solids.empty()) return;
  dynamics_->addRigidBody(b.body.get());
  b.inWorld = true;
  watchedDirty_ = true;
}

void PhysicsScene::RemoveFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  // Bullet looks through every pair to take a body's out: the pairs due to go anyway go first (the
  // replay switches a dozen ragdolls to kinematic and then takes their limbs out).
  if (pairsToFilter_) DropFilteredPairs();
  dynamics_->removeRigidBody(b.body.get());
  b.inWorld = false;
  watchedDirty_ = true;
}

namespace {

bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Most write-backs of a body at rest put back the pose its transform holds (a walker's, just taken
// over from its walk): such a write leaves the transform, and the eleven limbs below it, as they are.
void SetLocalPose(Transform& transform, Vec3 position, Quat rotation) {
  const Quat kept = rotation.Normalized();  // what the transform would keep
  if (SameBits(position, transform.localPosition()) && SameBits(kept, transform.localRotation())) return;
  transform.SetLocalPosition(position);
  transform.SetLocalRotation(rotation);
}

}  // namespace

void PhysicsScene::WriteTransform(BodyRecord& b, const btTransform& bodyFrame) {
  b.written = bodyFrame;
  const btTransform pose = bodyFrame * b.centerOfMass.inverse();
  const Vec3 position = FromBt(pose.getOrigin());
  const Quat rotation = RotationOf(pose);
  Transform& transform = b.component->gameObject().transform();
  const Transform* parent = transform.parent();
  if (parent == nullptr) {
    SetLocalPose(transform, position, rotation);
    b.syncedPosition = transform.localPosition();
    b.syncedRotation = transform.localRotation();
  } else {
    // What SetPositionAndRotation, position() and rotation() compute, with the parent's rotation
    // taken once; the pose read back is what the transform now says, so only a move by someone
    // else shows as one.
    const Quat parentRotation = parent->rotation();
    SetLocalPose(transform, parent->InverseTransformPoint(position), parentRotation.Inverse() * rotation);
    b.syncedPosition = parent->TransformPoint(transform.localPosition());
    b.syncedRotation = parentRotation * transform.localRotation();
  }
}

void PhysicsScene::RefreshWriteOrder() {
  writeOrderDirty_ = false;
  writeOrder_.clear();
  writeOrder_.reserve(bodies_.size());
  for (auto& record : bodies_) {
    BodyRecord& body = *record;
    body.depth = DepthOf(body.component->gameObject());
    if (!body.kinematic) writeOrder_.push_back(&body);
  }
  // Ties keep the list's order by slot: a stable order without stable_sort's buffer (this runs
  // in the frame a character dies).
  std::sort(writeOrder_.begin(), writeOrder_.end(), [](const BodyRecord* a, const BodyRecord* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->slot < b->slot;
  });
}

// ---------------------------------------------------------------------------------------------------
// Colliders

std::unique_ptr<ColliderRecord> PhysicsScene::NewColliderRecord() {
  auto record = std::make_unique<ColliderRecord>();
  record->chain.reserve(8);  // the objects up to its body: grown once, not at every level of it
  return record;
}

void PhysicsScene::AddCollider(Collider& component) {
  if (component.record_) return;
  std::unique_ptr<ColliderRecord> record;
  if (spareColliders_.empty()) {
    record = NewColliderRecord();
  } else {
    record = std::move(spareColliders_.back());
    spareColliders_.pop_back();
  }
  ColliderRecord& c = *record;
  c.component = &component;
  c.id = nextColliderId_++;
  c.slot = colliders_.size();
  c.trigger = component.isTrigger();
  if (c.trigger) ++triggerCount_;
  BuildSolid(c);
  colliders_.push_back(std::move(record));
  KeepRoomForColliders();
  component.record_ = &c;
  Attach(c);
  MarkFresh(c);
}

void PhysicsScene::RemoveCollider(Collider& component) {
  ColliderRecord* record = component.record_;
  if (record == nullptr) return;
  ColliderRecord& c = *record;
  Detach(c, /*rebuildBody=*/true);
  ForgetPairs(c);
  Unflag(c);
  if (c.trigger) --triggerCount_;
  component.record_ = nullptr;
  const std::size_t slot = c.slot;
  std::unique_ptr<ColliderRecord> gone = std::move(colliders_[slot]);
  if (slot + 1 != colliders_.size()) {
    colliders_[slot] = std::move(colliders_.back());
    colliders_[slot]->slot = slot;
  }
  colliders_.pop_back();
  // Kept with its chain's memory for the next collider switched on (a ragdoll's limbs at a death).
  std::vector<GameObject*> chain = std::move(gone->chain);
  chain.clear();
  *gone = ColliderRecord{};
  gone->chain = std::move(chain);
  spareColliders_.push_back(std::move(gone));
}

void PhysicsScene::ColliderChanged(Collider& component) {
  ColliderRecord* record = component.record_;
  if (record == nullptr) return;
  ColliderRecord& c = *record;
  Detach(c, /*rebuildBody=*/true);
  if (c.trigger != component.isTrigger()) {
    triggerCount_ += component.isTrigger() ? 1 : -1;
    c.trigger = component.isTrigger();
    c.object.reset();  // its flags and filter differ
  }
  BuildSolid(c);
  Attach(c);
  MarkFresh(c);
}

btTransform PhysicsScene::FrameNow(const ColliderRecord& c) const {
  if (c.attachment == Attachment::Body) return c.body->body->getWorldTransform() * c.local;
  if (c.object) return c.object->getWorldTransform();
  return btTransform::getIdentity();
}

void PhysicsScene::BuildSolid(ColliderRecord& c) {
  const Collider& component = *c.component;
  const Vec3 scale = component.gameObject().transform().lossyScale();
  c.builtScale = scale;
  const Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  const ColliderSolid solid = component.solid();
  constexpr float kMinSize = 1e-4f;
  ShapeDims& d = c.dims;
  switch (solid.kind) {
    case ColliderSolid::Kind::Sphere: {
      d.kind = ShapeKind::Sphere;
      d.radius = std::max(std::fabs(solid.radius) * std::max({s.x, s.y, s.z}), kMinSize);
      c.shape = std::make_unique<btSphereShape>(d.radius);
      break;
    }
    case ColliderSolid::Kind::Capsule: {
      d.kind = ShapeKind::Capsule;
      d.axis = solid.direction >= 0 && solid.direction <= 2 ? solid.direction : 1;
      const float along = d.axis == 0 ? s.x : d.axis == 1 ? s.y : s.z;
      const float across = d.axis == 0   ? std::max(s.y, s.z)
                           : d.axis == 1 ? std::max(s.x, s.z)
                                         : std::max(s.x, s.y);
      d.radius = std::max(std::fabs(solid.radius) * across, kMinSize);
      d.halfHeight = std::max(0.0f, std::fabs(solid.height) * along / 2 - d.radius);
      const btScalar length = 2 * d.halfHeight;
      if (d.axis == 0) {
        c.shape = std::make_unique<btCapsuleShapeX>(d.radius, length);
      } else if (d.axis == 1) {
        c.shape = std::make_unique<btCapsuleShape>(d.radius, length);
      } else {
        c.shape = std::make_unique<btCapsuleShapeZ>(d.radius, length);
      }
      break;
    }
    case ColliderSolid::Kind::Box: {
      d.kind = ShapeKind::Box;
      d.half = btVector3(std::max(std::fabs(solid.size.x) * s.x / 2, kMinSize),
                         std::max(std::fabs(solid.size.y) * s.y / 2, kMinSize),
                         std::max(std::fabs(solid.size.z) * s.z / 2, kMinSize));
      c.shape = std::make_unique<btBoxShape>(d.half);
      break;
    }
  }
  if (c.object) c.object->setCollisionShape(c.shape.get());
}

void PhysicsScene::Attach(ColliderRecord& c) {
  CollidersChanged();
  GameObject* object = &c.component->gameObject();
  Rigidbody* owner = nullptr;
  c.chain.clear();
  for (GameObject* o = object; o != nullptr; o = o->parent()) {
    c.chain.push_back(o);
    if ((owner = o->GetComponent<Rigidbody>()) != nullptr) break;
  }
  if (owner != nullptr && owner->record_ != nullptr) {
    AttachToBody(c, *owner->record_, /*rebuild=*/owner->record_->built);
  } else if (owner != nullptr) {
    c.attachment = Attachment::Parked;
  } else {
    AttachStatic(c);
  }
}

void PhysicsScene::AttachToBody(ColliderRecord& c, BodyRecord& b, bool rebuild) {
  SyncIdle(b);
  c.attachment = Attachment::Body;
  c.body = &b;
  c.placeKnown = false;
  const GameObject& bodyObject = b.component->gameObject();
  const GameObject& own = c.component->gameObject();
  const btTransform offset(btQuaternion::getIdentity(), ToBt(Scale(c.component->center(), c.builtScale)));
  if (&own == &bodyObject) {
    c.inBodyObject = offset;
  } else {
    const btTransform bodyPose = ToBt(bodyObject.transform().position(), bodyObject.transform().rotation());
    const btTransform ownPose = ToBt(own.transform().position(), own.transform().rotation());
    c.inBodyObject = bodyPose.inverse() * ownPose * offset;
  }
  c.local = b.centerOfMass.inverse() * c.inBodyObject;
  if (c.trigger) {
    b.triggers.push_back(&c);
    watchedDirty_ = true;
    AddObject(c);
    PlaceObject(c, b.body->getWorldTransform() * c.local);
  } else {
    b.solids.push_back(&c);
    if (rebuild) RebuildBody(b);
  }
}

void PhysicsScene::AttachStatic(ColliderRecord& c) {
  c.attachment = Attachment::Static;
  c.body = nullptr;
  const Transform& transform = c.component->gameObject().transform();
  c.syncedPosition = transform.position();
  c.syncedRotation = transform.rotation();
  const btTransform offset(btQuaternion::getIdentity(), ToBt(Scale(c.component->center(), c.builtScale)));
  AddObject(c);
  PlaceObject(c, ToBt(c.syncedPosition, c.syncedRotation) * offset);
}

void PhysicsScene::Detach(ColliderRecord& c, bool rebuildBody) {
  CollidersChanged();
  if (c.attachment == Attachment::Body) {
    BodyRecord& b = *c.body;
    if (c.trigger) {
      EraseValue(b.triggers, &c);
      watchedDirty_ = true;
      RemoveObject(c);
    } else {
      EraseValue(b.solids, &c);
      c.childIndex = -1;
      if (rebuildBody) {
        RebuildBody(b);
      } else if (b.body->getCollisionShape() == c.shape.get() ||
                 b.body->getCollisionShape() == static_cast<btCollisionShape*>(b.compound.get())) {
        // The body is on its way out: it must not keep pointing at a shape that may go first.
        RemoveFromWorld(b);
        b.body->setCollisionShape(emptyShape_.get());
        b.compound.reset();
      }
    }
  } else if (c.attachment == Attachment::Static) {
    RemoveObject(c);
  }
  c.attachment = Attachment::Parked;
  c.body = nullptr;
}

void PhysicsScene::Reattach(ColliderRecord& c) {
  // Overlaps survive a move between bodies (the next test drops those no longer possible); a
  // collider left waiting for its body is out of the world and ends them.
  Detach(c, /*rebuildBody=*/true);
  Attach(c);
  if (c.attachment == Attachment::Parked) ForgetPairs(c);
  MarkFresh(c);
}

void PhysicsScene::AddObject(ColliderRecord& c) {
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c);
    c.object->setUserIndex(kProxyCollider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
  }
  if (c.inWorld) return;
  // Triggers are found by our own queries only: with an empty mask Bullet never pairs them.
  constexpr int kTriggerGroup = 1 << 6;
  if (c.trigger) {
    dynamics_->addCollisionObject(c.object.get(), kTriggerGroup, 0);
  } else {
    dynamics_->addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
  c.object->forceActivationState(ISLAND_SLEEPING);
  c.inWorld = true;
}

void PhysicsScene::RemoveObject(ColliderRecord& c) {
  if (!c.inWorld) return;
  dynamics_->removeCollisionObject(c.object.get());
  c.inWorld = false;
  if (c.triggerLeaf != nullptr) {
    triggerTree_.remove(c.triggerLeaf);
    c.triggerLeaf = nullptr;
  }
}

void PhysicsScene::PlaceObject(ColliderRecord& c, const btTransform& frame, bool jump) {
  c.object->setWorldTransform(frame);
  if (!c.inWorld) return;
  if (c.trigger) {
    // Bullet never pairs a trigger (its mask is empty): its box is moved without a search.
    btVector3 min, max;
    ShapeAabb(c.dims, frame, min, max);
    FitTriggerLeaf(c, min, max);
    MoveUnpairedShapeBox(*c.object, min, max);
  } else if (jump) {
    RefitForJump(*c.object);
  } else {
    dynamics_->updateSingleAabb(c.object.get());
  }
}

void PhysicsScene::FitTriggerLeaf(ColliderRecord& c, const btVector3& min, const btVector3& max) {
  // Room to spare, so that a trigger moving a little (a walker's) does not move its leaf every frame.
  constexpr btScalar kRoom = btScalar(0.1);
  btDbvtVolume box = btDbvtVolume::FromMM(min, max);
  if (c.triggerLeaf != nullptr && c.triggerLeaf->volume.Contain(box)) return;
  box.Expand(btVector3(kRoom, kRoom, kRoom));
  if (c.triggerLeaf == nullptr) {
    c.triggerLeaf = triggerTree_.insert(box, &c);
  } else {
    triggerTree_.update(c.triggerLeaf, box);
  }
}

bool PhysicsScene::ChainIntact(const ColliderRecord& c) const {
  const std::size_t n = c.chain.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (c.chain[i]->parent() != c.chain[i + 1]) return false;
  }
  // A static collider's chain ends at its root.
  return c.attachment != Attachment::Static || n == 0 || c.chain[n - 1]->parent() == nullptr;
}

}  // namespace engine::physics
