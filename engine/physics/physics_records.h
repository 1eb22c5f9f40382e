#pragma once
// What the physics scene keeps for each simulated body, collider and joint (internal to physics/).
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/shape_geometry.h"

namespace engine {
class Collider;
class GameObject;
class Joint;
class Rigidbody;
}  // namespace engine

namespace engine::physics {

struct BodyRecord;

// What a Bullet object's user index says its user pointer is.
enum ProxyKind : int { kProxyBody = 1, kProxyCollider = 2 };

// Where a collider belongs.
enum class Attachment : unsigned char {
  Static,  // no body above it: its own static (or trigger) object
  Body,    // part of a simulated body
  Parked,  // its body exists but is out of the simulation: the collider waits for it
};

struct ColliderRecord {
  Collider* component = nullptr;
  std::uint32_t id = 0;  // never reused: pairs are keyed by it
  std::size_t slot = 0;  // index in the scene's list
  Attachment attachment = Attachment::Parked;
  BodyRecord* body = nullptr;
  bool trigger = false;

  ShapeDims dims;
  Vec3 builtScale{1, 1, 1};  // the object's world scale the solid was built for
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and triggers: their own Bullet object (triggers never enter Bullet's pairs).
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  // Triggers in the world: their leaf in the scene's tree of triggers (its box covers the solid).
  btDbvtNode* triggerLeaf = nullptr;

  // Body colliders: the solid's frame relative to the body's object, and relative to the body's
  // centre-of-mass frame (what Bullet uses).
  btTransform inBodyObject = btTransform::getIdentity();
  btTransform local = btTransform::getIdentity();
  int childIndex = -1;  // in the body's compound shape

  // Static colliders: the object's pose when last taken over (and its transform's version then; body
  // colliders on a child object keep the child's).
  Vec3 syncedPosition{};
  Quat syncedRotation{};
  std::uint32_t syncedVersion = ~0u;
  // Body colliders on a child of the body's object: the child's local pose and the body object's
  // scale when its place in the body was last worked out. While they stand, so does the place,
  // however the body moves (a walker's head trigger).
  bool placeKnown = false;
  Vec3 placedLocalPosition{};
  Quat placedLocalRotation{};
  Vec3 placedBodyScale{};

  // The objects from the collider's up to its body's (or the root): a re-parenting shows as a break.
  std::vector<GameObject*> chain;

  // Contact testing.
  bool moved = false;    // moved by a transform since the last test; sweepFrom is where it was
  bool fresh = true;     // joined or changed since the last test
  bool stepped = false;  // its body was moved by the last physics step: tested at its new pose
  btTransform sweepFrom = btTransform::getIdentity();
  std::uint64_t round = 0;  // the test round it last took part in as a tester
  bool flagged = false;     // in the scene's list of colliders with a flag above set
};

struct JointRecord;

struct BodyRecord {
  Rigidbody* component = nullptr;
  std::size_t slot = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // when the body has several solids, or one off-centre
  std::vector<ColliderRecord*> solids;
  std::vector<ColliderRecord*> triggers;
  std::vector<JointRecord*> joints;  // linked to it
  // The joints whose own or connected body this is, linked or not, as of the look-over of them all.
  std::vector<JointRecord*> jointsOn;
  bool jointsToLookOver = false;  // in the scene's list of bodies whose joints are looked over next
  btTransform centerOfMass = btTransform::getIdentity();  // the body frame in the object's frame
  bool kinematic = false;                                 // follows its transform (kinematic or driven)
  // Driven by its transform when it last switched (the replay's). While nothing in the world is
  // simulated (a kill-cam drives every body there is), Bullet has nothing to do for it: it sleeps
  // there, and its broadphase box is kept up to date for the contact rounds' searches without
  // Bullet's search for its pairs (it could only pair with a simulated body).
  bool parked = false;
  bool countedSimulated = false;  // counted among the scene's simulated bodies
  btScalar reach = 0;             // how far its solids reach from the centre of mass
  bool inWorld = false;           // in the dynamics world: not while kinematic without solids, unless parked
  bool built = false;             // its shape and mass have been set up once (AddBody builds it last)
  int depth = 0;                  // of its object in the hierarchy: parents write their transforms first

  // The object's pose when last read or written, to notice moves made by others.
  Vec3 syncedPosition{};
  Quat syncedRotation{};
  std::uint32_t syncedVersion = ~0u;  // the transform's version when last read
  // Interpolation: the body frame before and after the last fixed step.
  btTransform previous = btTransform::getIdentity();
  btTransform current = btTransform::getIdentity();
  btTransform written = btTransform::getIdentity();  // the body frame last written to the transform

  // Contact testing.
  bool moved = false;
  btTransform sweepFrom = btTransform::getIdentity();
  bool proxySwept = false;   // its broadphase box covers a swept path and must be put back
  bool listedMoved = false;  // in the scene's list of bodies moved since the last test
  // Continuous accelerations waiting for the next step (ForceMode::Acceleration of a torque).
  btVector3 pendingAngularAcceleration{0, 0, 0};
};

struct JointRecord {
  Joint* component = nullptr;
  std::size_t slot = 0;
  // The body on the joint's own object as last found: the joints are looked over whenever a body
  // changes (every kill switches eleven limbs), and most are those of living characters.
  Ref<Rigidbody> ownBody;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRecord* own = nullptr;
  BodyRecord* other = nullptr;  // nullptr: the world
  // The rest pose, fixed when the joint first links: the joint's frame in its own object's space,
  // and the same frame in the connected object's space (or in the world).
  bool restKnown = false;
  btTransform frameInOwnObject = btTransform::getIdentity();
  btTransform frameInOther = btTransform::getIdentity();
  bool warnedNoBody = false;
  bool toLookOver = false;  // in the scene's list of joints looked over next
};

// Two colliders in a trigger overlap, keyed by their ids (smaller first).
struct OverlapPair {
  std::uint64_t key = 0;
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  btScalar firstContact = 0;  // of the round that found it: the fraction of the move where they met
  bool atEnd = true;          // still overlapping where the round's moves ended (else it only began)
  bool operator<(const OverlapPair& other) const { return key < other.key; }
};

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}

}  // namespace engine::physics
