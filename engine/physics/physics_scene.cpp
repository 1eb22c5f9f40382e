#include "engine/physics/physics_scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/capsule_box.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/pairs_apart.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {
namespace {
// Before main, so that no block Bullet takes comes from elsewhere (see bullet_memory.h).
const bool kBulletMemoryInstalled = (bullet_memory::Install(), true);
}  // namespace

btScalar DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  const float keep = 1 - drag * dt;
  if (keep <= 0) return 1;
  return btScalar(1) - std::pow(btScalar(keep), btScalar(1) / dt);
}

PhysicsScene::PhysicsScene(World& world) : world_(world) {
  (void)kBulletMemoryInstalled;
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        configuration_.get());
  dynamics_->setGravity(ToBt(gravity_));
  dynamics_->getSolverInfo().m_numIterations = kSolverIterations;
  // Most pairs between a ragdoll's limbs stand apart: they skip Bullet's exact test, with the same result.
  PassPairsApart(*dispatcher_);
  // Fallen limbs lie on box floors and meet the chest's box: an exact test instead of GJK.
  UseCapsuleBoxTest(*dispatcher_);
  // Static colliders and triggers are placed by us when they move; Bullet need not refresh them.
  dynamics_->setForceUpdateAllAabbs(false);
  emptyShape_ = std::make_unique<btCompoundShape>(false, 0);
  dampingStep_ = world.time().fixedDeltaTime;
  // A body at rest for half a second of simulated time sleeps (Bullet waits two): a shot begins soon
  // after a level loads, and a horde of standing characters would otherwise be stepped all through
  // it. Anything that touches, pushes or moves a sleeping body wakes it.
  gDeactivationTime = btScalar(0.5);
}

PhysicsScene::~PhysicsScene() {
  // Components normally leave before the world's modules go; whatever is left is taken down here,
  // in the reverse order of creation.
  for (auto& joint : joints_) {
    if (joint->constraint) dynamics_->removeConstraint(joint->constraint.get());
    joint->constraint.reset();
    joint->component->record_ = nullptr;
  }
  for (auto& body : bodies_) {
    if (body->inWorld) dynamics_->removeRigidBody(body->body.get());
    body->component->record_ = nullptr;
  }
  for (auto& collider : colliders_) {
    if (collider->inWorld) dynamics_->removeCollisionObject(collider->object.get());
    collider->component->record_ = nullptr;
  }
  joints_.clear();
  bodies_.clear();
  colliders_.clear();
  emptyShape_.reset();
  dynamics_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  configuration_.reset();
}

void PhysicsScene::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  dynamics_->setGravity(ToBt(gravity));
  for (auto& body : bodies_) ApplyGravityAndDamping(*body);
}

std::size_t PhysicsScene::colliderCount() const {
  return static_cast<std::size_t>(std::count_if(colliders_.begin(), colliders_.end(), [](const auto& c) {
    return c->attachment != Attachment::Parked;
  }));
}

void PhysicsScene::GetColliders(std::vector<Collider*>& out) const {
  out.clear();
  for (const auto& c : colliders_) {
    if (c->attachment != Attachment::Parked) out.push_back(c->component);
  }
}

std::size_t PhysicsScene::linkedJointCount() const {
  return static_cast<std::size_t>(
      std::count_if(joints_.begin(), joints_.end(), [](const auto& j) { return j->constraint != nullptr; }));
}

void PhysicsScene::CollidersChanged() {
  static std::atomic<std::uint64_t> last{0};
  collidersVersion_ = ++last;
}

// ---------------------------------------------------------------------------------------------------
// The frame

void PhysicsScene::BeginFrame(float scaledDeltaTime) { sinceStep_ += scaledDeltaTime; }

void PhysicsScene::FixedStep(float dt) {
  sinceStep_ -= dt;
  if (dt != dampingStep_) {
    dampingStep_ = dt;
    for (auto& body : bodies_) ApplyGravityAndDamping(*body);
  }
  // Before the transforms are taken over: a body moved by code since it joined wakes again.
  if (!startingAsleep_.empty()) PutToSleepThoseStartingAsleep();
  TakeOverTransforms(/*checkScale=*/true);
  if (accelerationsPending_) {
    accelerationsPending_ = false;
    for (auto& body : bodies_) {
      BodyRecord& b = *body;
      if (b.pendingAngularAcceleration.isZero()) continue;
      if (!b.kinematic)
        b.body->setAngularVelocity(b.body->getAngularVelocity() + b.pendingAngularAcceleration * dt);
      b.pendingAngularAcceleration.setZero();
    }
  }
  if (pairsToFilter_) DropFilteredPairs();
  dynamics_->stepSimulation(dt, 0, dt);
  AfterStep(dt);
  RunContactRound(/*full=*/true);
  Deliver();
}

void PhysicsScene::WriteInterpolated(float fixedDeltaTime) {
  // The world never keeps more than one step of time unsimulated.
  sinceStep_ = std::clamp(sinceStep_, 0.0, static_cast<double>(fixedDeltaTime));
  if (writeOrderDirty_) RefreshWriteOrder();
  const btScalar alpha = fixedDeltaTime > 0 ? btScalar(sinceStep_ / fixedDeltaTime) : btScalar(1);
  for (BodyRecord* b : writeOrder_) {
    if (!b->component->interpolate()) continue;
    if (b->previous == b->current) {
      // At rest (asleep, or not moved by the last step): the blend would differ from the pose only
      // by rounding, and a write would mark the whole character stale every frame.
      if (!(b->current == b->written)) WriteTransform(*b, b->current);
      continue;
    }
    btQuaternion q0, q1;
    b->previous.getBasis().getRotation(q0);
    b->current.getBasis().getRotation(q1);
    if (q0.dot(q1) < 0) q1 = -q1;
    // One step turns a body little: a normalised blend is as good as a spherical one, and cheaper.
    const btQuaternion q = (q0 * (1 - alpha) + q1 * alpha).normalized();
    const btTransform blended(q, b->previous.getOrigin().lerp(b->current.getOrigin(), alpha));
    if (blended == b->written) continue;
    WriteTransform(*b, blended);
  }
}

void PhysicsScene::LateFrame() {
  roundPlacesBoxes_ = triggerCount_ > 0;
  TakeOverTransforms(/*checkScale=*/false);
  roundPlacesBoxes_ = false;
  RunContactRound(/*full=*/false);
  Deliver();
}

// ---------------------------------------------------------------------------------------------------
// Queries

namespace {
struct CollectProxies final : btBroadphaseAabbCallback {
  explicit CollectProxies(std::vector<btCollisionObject*>& out) : out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out_.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<btCollisionObject*>& out_;
};
}  // namespace

void PhysicsScene::SyncForQueries() {
  if (querySyncFrame_ == world_.time().frameCount) return;
  querySyncFrame_ = world_.time().frameCount;
  TakeOverTransforms(/*checkScale=*/false);
}

bool PhysicsScene::SphereMeets(const Collider& component, Vec3 centre, float radius) {
  SyncForQueries();  // first: taking over a re-parenting may move the collider to another body
  const ColliderRecord* rec = component.record_;
  if (rec == nullptr || rec->attachment == Attachment::Parked) return false;
  return SphereOverlapsShape(ToBt(centre), std::max(0.0f, radius), rec->dims, FrameNow(*rec));
}

void PhysicsScene::OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, int layerMask) {
  out.clear();
  SyncForQueries();
  const btVector3 c = ToBt(centre);
  const btScalar r = std::max(0.0f, radius);
  const btVector3 reach(r + staleReach_, r + staleReach_, r + staleReach_);
  candidates_.clear();
  CollectProxies collect(candidates_);
  broadphase_->aabbTest(c - reach, c + reach, collect);
  auto consider = [&](ColliderRecord& rec) {
    if ((layerMask & (1 << (rec.component->gameObject().layer() & 31))) == 0) return;
    if (SphereOverlapsShape(c, r, rec.dims, FrameNow(rec))) out.push_back(rec.component);
  };
  for (btCollisionObject* object : candidates_) {
    if (object->getUserIndex() == kProxyBody) {
      for (ColliderRecord* solid : static_cast<BodyRecord*>(object->getUserPointer())->solids)
        consider(*solid);
    } else if (object->getUserIndex() == kProxyCollider) {
      consider(*static_cast<ColliderRecord*>(object->getUserPointer()));
    }
  }
}

}  // namespace engine::physics
