#pragma once
// The Bullet side of a PhysicsWorld (internal to physics/): the dynamics world, a record per simulated
// body, collider and joint, the trigger overlaps in progress, and the frame's physics phases.
//
// Ownership: the scene owns every Bullet object and every record; components point at their record
// while they take part. Teardown mirrors creation: joints, then bodies, then collider objects, then
// shapes, then the dynamics world, solver, broadphase, dispatcher and configuration.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_records.h"

namespace engine {
class Collider;
class GameObject;
class Joint;
class Rigidbody;
class Transform;
class World;
}  // namespace engine

namespace engine::physics {

// The solver's passes over the joints and contacts at each step (Bullet's default is ten). A falling
// ragdoll's joints hold as well with six: measured over the flights of the horde benchmark, the
// anchors of a joint's two sides stand 5.8 mm apart on average against 5.2 with ten, and the worst
// gap (the bullet's hit) is the same.
inline constexpr int kSolverIterations = 6;

class PhysicsScene {
 public:
  explicit PhysicsScene(World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // --- bodies (Rigidbody) ---
  void AddBody(Rigidbody& component);
  void RemoveBody(Rigidbody& component);
  // The component was removed while its object stays: colliders below find their new body.
  void BodyDestroyed(Rigidbody& component);
  // Kinematic or driven switch, mass, freeze rotation.
  void BodyStateChanged(Rigidbody& component);
  void ApplyGravityAndDamping(BodyRecord& body);
  // A continuous angular acceleration for the next step (ForceMode::Acceleration of a torque).
  void AddAngularAcceleration(BodyRecord& body, const btVector3& acceleration) {
    body.pendingAngularAcceleration += acceleration;
    accelerationsPending_ = true;
  }

  // --- colliders ---
  void AddCollider(Collider& component);
  void RemoveCollider(Collider& component);
  void ColliderChanged(Collider& component);
  btTransform FrameNow(const ColliderRecord& collider) const;

  // --- joints ---
  void AddJoint(Joint& component);
  void RemoveJoint(Joint& component);
  void JointChanged(Joint& component, bool restChanged);

  // --- jumps ---
  // The colliders and bodies on each of `roots` and below take their transforms' poses as they stand
  // now without sweeping the way there, as if switched off and switched on again there: their
  // trigger overlaps are forgotten and they are tested afresh where they stand.
  void Jump(const std::vector<GameObject*>& roots);

  // --- the frame ---
  void BeginFrame(float scaledDeltaTime);
  void FixedStep(float dt);
  void WriteInterpolated(float fixedDeltaTime);
  void LateFrame();

  // An idle body takes its transform's pose now (see Idle below).
  void SyncIdle(BodyRecord& body) {
    if (Idle(body)) TakeOverBody(body);
  }

  // --- queries ---
  void OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, int layerMask);
  bool SphereMeets(const Collider& component, Vec3 centre, float radius);
  // Queries take over what moved in this frame, once per frame: they stay cheap when many run.
  void SyncForQueries();

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity);
  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t colliderCount() const;
  std::uint64_t collidersVersion() const { return collidersVersion_; }
  void GetColliders(std::vector<Collider*>& out) const;
  std::size_t linkedJointCount() const;
  std::size_t overlapCount() const { return pairs_.size(); }
  // For diagnostics and benchmarks.
  const btDiscreteDynamicsWorld& dynamics() const { return *dynamics_; }

 private:
  struct Begin {
    Ref<Collider> a, b;
    btScalar firstContact = 0;
    std::uint64_t key = 0;
  };

  // Bodies (physics_scene_bodies.cpp).
  void RebuildBody(BodyRecord& body);
  void ApplyMass(BodyRecord& body);
  void AddToWorld(BodyRecord& body);
  void RemoveFromWorld(BodyRecord& body);
  btVector3 Inertia(const BodyRecord& body, btScalar mass) const;
  void WriteTransform(BodyRecord& body, const btTransform& bodyFrame);
  void RefreshWriteOrder();
  void RecycleBody(BodyRecord& body);
  void TurnKinematicInPlace(BodyRecord& body);
  // Keeps the count of simulated bodies; parked bodies sleep while it is 0 and wake when it is not.
  void CountSimulated(BodyRecord& body, bool simulated);
  bool Quiet() const { return simulatedBodies_ == 0; }
  // Pairs of bodies whose filters no longer let them meet (see TurnKinematicInPlace).
  void DropFilteredPairs();
  void PutToSleepThoseStartingAsleep();

  // Colliders.
  static std::unique_ptr<ColliderRecord> NewColliderRecord();
  void BuildSolid(ColliderRecord& collider);
  void Attach(ColliderRecord& collider);
  void AttachToBody(ColliderRecord& collider, BodyRecord& body, bool rebuild);
  void AttachStatic(ColliderRecord& collider);
  void Detach(ColliderRecord& collider, bool rebuildBody);
  void Reattach(ColliderRecord& collider);
  void AddObject(ColliderRecord& collider);
  void RemoveObject(ColliderRecord& collider);
  // `jump`: a broadphase box that still holds the solid stays (see RefitForJump).
  void PlaceObject(ColliderRecord& collider, const btTransform& frame, bool jump = false);
  // The collider list and the contact round's lists hold a few entries per collider at most: their
  // room is made as colliders and spare records join (while a level loads), so a shot finds it.
  void KeepRoomForColliders();
  // The trigger's leaf covers the box (made, or moved with some room to spare, when it does not).
  void FitTriggerLeaf(ColliderRecord& trigger, const btVector3& min, const btVector3& max);
  bool ChainIntact(const ColliderRecord& collider) const;
  // Every collider joining or leaving: a new value, unique across worlds.
  void CollidersChanged();

  // Transforms (physics_scene_sync.cpp).
  void TakeOverTransforms(bool checkScale);
  void RemakeLooks();
  void TakeOverBody(BodyRecord& body);
  // A body out of the simulation with nothing to place (a living character's limb, or a parked
  // one shelved without solids) is left out of the take-over of every frame: it takes its
  // transform's pose when it is about to be used.
  static bool Idle(const BodyRecord& body) {
    return (!body.inWorld || (body.parked && body.solids.empty())) && body.triggers.empty();
  }
  void RefreshWatched();
  void MarkColliderMoved(ColliderRecord& collider);
  // A collider joined or changed (fresh), or its body was moved by a step (stepped): the next
  // round tests it.
  void MarkFresh(ColliderRecord& collider);
  void MarkStepped(ColliderRecord& collider);
  void Flag(ColliderRecord& collider);
  void Unflag(const ColliderRecord& collider);
  void UnlistMoved(const BodyRecord& body);
  void MarkBodyMoved(BodyRecord& body);
  void PlaceBodyAtTransform(BodyRecord& body, Vec3 position, Quat rotation, bool jump = false);
  void RefitForJump(btCollisionObject& object);
  // A body's broadphase box after it moved: a parked body's through MoveUnpairedBox.
  void RefitBody(BodyRecord& body, bool jump = false);
  // Puts the box of an object that can meet nothing in Bullet's pairs (a trigger, a parked body in a
  // quiet world) in Bullet's tree for the contact rounds' and queries' searches, without Bullet's
  // search for its pairs; a box with room to spare that still holds it stays.
  void MoveUnpairedBox(btCollisionObject& object, const btVector3& min, const btVector3& max);
  // The same for a shape's own box, widened by the contact distance as Bullet's refit widens it.
  void MoveUnpairedShapeBox(btCollisionObject& object, const btVector3& min, const btVector3& max);
  // A collider on a child object of its body, after that object moved against the body.
  void PlaceOnBody(ColliderRecord& collider, bool sweep);
  void AfterStep(float dt);
  bool UnderJumpRoots(const GameObject& object) const;

  // Joints (physics_scene_joints.cpp).
  void LinkJoints();
  void LookOverJoint(JointRecord& joint);
  void LookOverJointsOf(BodyRecord& body);
  void LookOverJointAgain(JointRecord& joint);
  void LookOverAllJoints();
  void Link(JointRecord& joint, BodyRecord& own, BodyRecord* other);
  void Unlink(JointRecord& joint);
  // Unlinks without a later look at the joint: for a look-over, or a switch that knows the result.
  void Release(JointRecord& joint);
  void UnlinkJointsOf(BodyRecord& body);

  // Contacts (physics_scene_contacts.cpp).
  void RunContactRound(bool full);
  void ConsiderPair(ColliderRecord& tester, const btTransform& t0, const btTransform& t1,
                    const btVector3& tMin, const btVector3& tMax, ColliderRecord& other);
  void WidenProxies(bool widen);
  void ForgetPairs(const ColliderRecord& collider);
  void ClearMoveFlags();
  void Deliver();

  World& world_;
  Vec3 gravity_{0, -9.81f, 0};

  // Bullet, in creation order.
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<btCompoundShape> emptyShape_;  // the shape of a body without solids

  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  // Beside colliders_, by slot, for the take-over: each collider's object's transform and its version
  // when the take-over last looked the collider over (its chain, scale and pose), so a collider
  // whose object has not changed since is passed by without reading its record. Kept while no
  // collider is attached or detached (collidersVersion_ as of looksVersion_); remade after.
  struct ColliderLook {
    const ColliderRecord* record = nullptr;
    const Transform* own = nullptr;
    std::uint32_t looked = ~0u;
    std::uint32_t scaleLooked = ~0u;  // by a take-over that checked the scale too
  };
  std::vector<ColliderLook> looks_;
  std::uint64_t looksVersion_ = 0;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<std::unique_ptr<BodyRecord>> spareBodies_;  // records of bodies that left, for reuse
  std::vector<std::unique_ptr<ColliderRecord>> spareColliders_;
  std::vector<Collider*> belowScratch_;
  std::vector<const GameObject*> jumpRoots_;  // sorted
  std::vector<const GameObject*> jumpRootsScratch_;
  std::vector<const ColliderRecord*> jumped_;
  std::vector<BodyRecord*> writeOrder_;  // dynamic bodies, parents before children
  // The bodies that are not idle, in the order of the body list; rebuilt when one joins, leaves or
  // stops or starts being idle (a death, a level load), never in a steady frame.
  std::vector<BodyRecord*> watched_;
  bool watchedDirty_ = false;
  // Bodies that joined with startAsleep since the last step: they go to sleep before the next one
  // (not at once: attaching their colliders rebuilds them awake).
  std::vector<BodyRecord*> startingAsleep_;
  bool writeOrderDirty_ = false;
  bool accelerationsPending_ = false;  // some body waits for an angular acceleration in the next step
  bool jointsDirty_ = false;
  // What the next look-over of the joints must cover: every joint (a joint or body came or went),
  // or only the joints of these bodies and these joints (a body switched, rebuilt or unlinked: a
  // death switches eleven limbs of a level with a thousand joints).
  bool jointsLookAll_ = true;
  std::vector<BodyRecord*> jointBodiesChanged_;
  std::vector<JointRecord*> jointsChanged_;
  std::vector<JointRecord*> jointsToLook_;
  std::size_t simulatedBodies_ = 0;  // bodies with a record that are not kinematic
  bool pairsToFilter_ = false;       // a body changed its broadphase filter in place since the last step
  std::uint32_t nextColliderId_ = 1;
  std::size_t triggerCount_ = 0;
  // Set while the take-over before a contact round runs: the round moves the broadphase boxes of
  // every body and trigger the take-over moved (to their whole path, then to where they stand).
  bool roundPlacesBoxes_ = false;
  float dampingStep_ = 0.02f;  // the fixed step the bodies' damping was computed for

  // Interpolation: scaled time since the last fixed step.
  double sinceStep_ = 0;

  // Contacts: overlaps in progress, sorted by key, and the scratch of one round.
  std::vector<OverlapPair> pairs_;
  std::vector<OverlapPair> found_;
  std::vector<OverlapPair> merged_;
  std::vector<ColliderRecord*> testers_;
  // The colliders with a flag set and the bodies moved since the last round: a round and its
  // clearing look at these, not at every record of the level (a horde has thousands).
  std::vector<ColliderRecord*> flagged_;
  std::vector<BodyRecord*> movedBodies_;
  std::vector<btCollisionObject*> candidates_;
  // The triggers alone: a solid that moved can only begin a contact with one of them, and looking
  // among a hundred triggers is cheaper than among every body and collider of the level.
  btDbvt triggerTree_;
  btAlignedObjectArray<const btDbvtNode*> triggerStack_;
  std::vector<ColliderRecord*> triggerCandidates_;
  std::vector<Begin> begins_;
  std::vector<Begin> delivering_;
  std::uint64_t round_ = 0;
  // How far a dynamic body may have moved beyond its broadphase box in the last step (Bullet sizes
  // the boxes before it moves the bodies); queries widen their boxes by it instead of refreshing
  // every body's.
  btScalar staleReach_ = 0;
  std::int64_t querySyncFrame_ = -1;
  std::uint64_t collidersVersion_ = 0;
};

// Damping that makes a body lose `drag` × dt of its velocity per fixed step of `dt`.
btScalar DampingFor(float drag, float dt);

}  // namespace engine::physics
