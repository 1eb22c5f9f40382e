#pragma once
// Exact overlap tests between collider solids, standing still or swept along a move. Trigger contacts
// and overlap queries use these rather than Bullet's contact points: a trigger begins when the solids
// really intersect, not when bounding boxes or contact margins touch.
//
// A swept test asks whether two solids meet anywhere along their moves from one test to the next:
//   - a sphere (or a solid meeting a sphere) under pure translation is tested exactly, as the capsule
//     that the sphere sweeps relative to the other solid;
//   - otherwise the moves are sampled at steps no longer than half the two solids' combined
//     thickness (turns included), so nothing thicker than a step can be jumped over; at most
//     kMaxSweepSamples samples are taken.
#include <optional>

#include <LinearMath/btTransform.h>

namespace engine::physics {

enum class ShapeKind : unsigned char { Sphere, Capsule, Box };

// A collider's solid in its own frame (centred on the frame's origin), already scaled.
struct ShapeDims {
  ShapeKind kind = ShapeKind::Sphere;
  btVector3 half{0, 0, 0};  // box: half extents
  btScalar radius = 0;      // sphere, capsule
  btScalar halfHeight = 0;  // capsule: half the length of its core segment (caps excluded)
  int axis = 1;             // capsule: local axis of the core segment (0 x, 1 y, 2 z)

  // Half of the solid's smallest dimension: how far it may move before it could skip something.
  btScalar Thickness() const;
  // Distance from the centre to the farthest point of the solid.
  btScalar BoundingRadius() const;
  btScalar Volume() const;
};

inline constexpr int kMaxSweepSamples = 256;

void ShapeAabb(const ShapeDims& dims, const btTransform& frame, btVector3& aabbMin, btVector3& aabbMax);
bool ShapesOverlap(const ShapeDims& a, const btTransform& frameA, const ShapeDims& b,
                   const btTransform& frameB);
// `a` moves from a0 to a1 while `b` moves from b0 to b1 (both straight, turning evenly).
// The fraction of the moves (0 to 1) at which the solids first meet, or nothing when they never do.
// Contacts that begin in one test are delivered in this order.
std::optional<btScalar> SweptShapesFirstContact(const ShapeDims& a, const btTransform& a0,
                                                const btTransform& a1, const ShapeDims& b,
                                                const btTransform& b0, const btTransform& b1);
bool SweptShapesOverlap(const ShapeDims& a, const btTransform& a0, const btTransform& a1, const ShapeDims& b,
                        const btTransform& b0, const btTransform& b1);
bool SphereOverlapsShape(const btVector3& centre, btScalar radius, const ShapeDims& dims,
                         const btTransform& frame);

// Building blocks, exposed for tests.
btScalar SegmentSegmentDistanceSq(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                  const btVector3& q2);
// Squared distance from the segment pq to the box [-half, half] (0 when they meet).
btScalar SegmentBoxDistanceSq(const btVector3& p, const btVector3& q, const btVector3& half);

}  // namespace engine::physics
