#pragma once
// The contact test between a capsule and a box, exact and without GJK (internal to physics/).
//
// A fallen ragdoll's limbs are capsules lying on a floor that is a box, and a limb's capsule meets
// the chest's and hips' boxes as it falls: most of Bullet's narrowphase at a step with a dozen falling
// ragdolls was its general convex test (GJK, then EPA when they overlap) on these pairs. Both shapes
// are a core widened by a margin, as Bullet sees them: the capsule a segment and its radius, the box
// a smaller box and its margin. Their distance is that of the segment to the core box, less both
// margins, found in closed form.
//
// A capsule lying along a face touches it along its length: the test reports the nearest point and
// each end of the segment that is within the contact distance too, so a capsule at rest stands on
// both its ends from its first contact.
#include <btBulletDynamicsCommon.h>

namespace engine::physics {

// Registers the test with `dispatcher` for capsules (any axis) against boxes, both ways round.
void UseCapsuleBoxTest(btCollisionDispatcher& dispatcher);

// Where the segment from `from` to `to` comes nearest the box of half extents `half` centred on the
// origin: the segment's point at `t` (0 at `from`, 1 at `to`) and its distance (0 inside the box).
struct SegmentBoxNearest {
  btScalar t;
  btScalar distance;
};
SegmentBoxNearest NearestOnSegmentToBox(const btVector3& from, const btVector3& to, const btVector3& half);

// A contact between a capsule and a box, in the box's frame: `normal` from the box towards the capsule,
// `onBox` on the box's surface (margin included), `distance` negative when they overlap.
struct CapsuleBoxContact {
  btVector3 normal;
  btVector3 onBox;
  btScalar distance;
};

// The contact at the capsule's segment point `point` (the box's frame): `radius` is the capsule's,
// `core` and `margin` the box's.
CapsuleBoxContact ContactAt(const btVector3& point, btScalar radius, const btVector3& core, btScalar margin);

}  // namespace engine::physics
