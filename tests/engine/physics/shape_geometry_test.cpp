// Exact overlap tests of the collider solids, standing and swept.
#include "engine/physics/shape_geometry.h"

#include <gtest/gtest.h>

namespace {

using engine::physics::ShapeDims;
using engine::physics::ShapeKind;

// Only the kind and radius are set, so a sphere case must not rely on any other field of the dims.
ShapeDims Sphere(float r) {
  ShapeDims d;
  d.kind = ShapeKind::Sphere;
  d.radius = r;
  return d;
}
// halfHeight reaches to the centre of an end cap, not to its tip: a capsule of radius 0.2 and
// halfHeight 0.5 is 0.7 long from its middle. The crossing tips below depend on it, 0.7 reaching
// past 0.6. The axis is 0 for x, 1 for y and 2 for z.
ShapeDims Capsule(float r, float halfHeight, int axis) {
  ShapeDims d;
  d.kind = ShapeKind::Capsule;
  d.radius = r;
  d.halfHeight = halfHeight;
  d.axis = axis;
  return d;
}
// Takes half extents, so Box(0.5, 0.5, 0.5) is a unit cube.
ShapeDims Box(float x, float y, float z) {
  ShapeDims d;
  d.kind = ShapeKind::Box;
  d.half = btVector3(x, y, z);
  return d;
}
// A positive yaw turns +x towards -z, which decides the side a turning bar sweeps.
btTransform At(float x, float y, float z, float yawDegrees = 0) {
  return btTransform(btQuaternion(btVector3(0, 1, 0), yawDegrees * SIMD_RADS_PER_DEG), btVector3(x, y, z));
}

// Turned about world axis `axis` by `degrees`, at (x, 0, 0).
btTransform Turned(int axis, float degrees, float x) {
  // Zeroed first, so that setting one component gives a unit axis; axis must be 0, 1 or 2.
  btVector3 around(0, 0, 0);
  around[axis] = 1;
  return btTransform(btQuaternion(around, degrees * SIMD_RADS_PER_DEG), btVector3(x, 0, 0));
}

struct StillCase {
  const char* name;
  ShapeDims a;
  btTransform fa;
  ShapeDims b;
  btTransform fb;
  bool overlap;
};

TEST(ShapeGeometry, StandingSolidsOverlapOnlyWhenTheyReallyIntersect) {
  // The distances lie just either side of touching. The sphere by the corner has its centre 0.2
  // beyond it on each axis, so 0.346 away, more than its radius of 0.3. The two edges each reach
  // 0.707 along x, 1.414 together: centres 1.5 apart leave a gap, 1.3 apart cross.
  const StillCase cases[] = {
      {"spheres apart", Sphere(0.5f), At(0, 0, 0), Sphere(0.5f), At(1.01f, 0, 0), false},
      {"spheres meeting", Sphere(0.5f), At(0, 0, 0), Sphere(0.5f), At(0.99f, 0, 0), true},
      // Inside the box's bounding corner region but outside its rounded-off reach: a box test on
      // bounds alone would say yes.
      {"sphere by a box corner", Sphere(0.3f), At(0.7f, 0.7f, 0.7f), Box(0.5f, 0.5f, 0.5f), At(0, 0, 0),
       false},
      {"sphere on a box face", Sphere(0.3f), At(0.75f, 0, 0), Box(0.5f, 0.5f, 0.5f), At(0, 0, 0), true},
      {"sphere inside a box", Sphere(0.1f), At(0, 0, 0), Box(1, 1, 1), At(0, 0, 0), true},
      {"capsule side by side", Capsule(0.2f, 0.5f, 1), At(0, 0, 0), Capsule(0.2f, 0.5f, 1), At(0.41f, 0, 0),
       false},
      {"capsule tips crossing", Capsule(0.2f, 0.5f, 1), At(0, 0, 0), Capsule(0.2f, 0.5f, 0), At(0, 0.8f, 0),
       true},
      {"capsule over a box", Capsule(0.1f, 1, 0), At(0, 0.55f, 0), Box(0.5f, 0.5f, 0.5f), At(0, 0, 0), true},
      {"capsule above a box", Capsule(0.1f, 1, 0), At(0, 0.66f, 0), Box(0.5f, 0.5f, 0.5f), At(0, 0, 0),
       false},
      {"boxes apart", Box(0.5f, 0.5f, 0.5f), At(0, 0, 0), Box(0.5f, 0.5f, 0.5f), At(1.01f, 0, 0), false},
      {"boxes meeting", Box(0.5f, 0.5f, 0.5f), At(0, 0, 0), Box(0.5f, 0.5f, 0.5f), At(0.99f, 0, 0), true},
      // A box turned 45° reaches out to 0.707 along x.
      {"turned box reaching", Box(0.5f, 0.5f, 0.5f), At(0, 0, 0, 45), Box(0.5f, 0.5f, 0.5f), At(1.2f, 0, 0),
       true},
      {"turned box short", Box(0.5f, 0.5f, 0.5f), At(0, 0, 0, 45), Box(0.5f, 0.5f, 0.5f), At(1.22f, 0, 0),
       false},
      // Edge against edge: only the axis across both edges separates these.
      {"edges apart", Box(0.5f, 0.5f, 0.5f), Turned(2, 45, 0), Box(0.5f, 0.5f, 0.5f), Turned(1, 45, 1.5f),
       false},
      {"edges crossing", Box(0.5f, 0.5f, 0.5f), Turned(2, 45, 0), Box(0.5f, 0.5f, 0.5f), Turned(1, 45, 1.3f),
       true},
  };
  for (const StillCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::physics::ShapesOverlap(c.a, c.fa, c.b, c.fb), c.overlap);
    // The answer must not depend on argument order, so each mixed pair is also tried the other way
    // round.
    EXPECT_EQ(engine::physics::ShapesOverlap(c.b, c.fb, c.a, c.fa), c.overlap);
  }
}

TEST(ShapeGeometry, SegmentDistancesAreExact) {
  using engine::physics::SegmentBoxDistanceSq;
  using engine::physics::SegmentSegmentDistanceSq;
  // The box is centred on the origin with its faces at 1 and -1, and the results are squared
  // distances.
  const btVector3 half(1, 1, 1);
  // A segment of no length counts as a point: 3 - 1 = 2, squared 4.
  EXPECT_FLOAT_EQ(SegmentBoxDistanceSq(btVector3(3, 0, 0), btVector3(3, 0, 0), half), 4);
  EXPECT_FLOAT_EQ(SegmentBoxDistanceSq(btVector3(-5, 0, 0), btVector3(5, 0, 0), half), 0);  // through it
  EXPECT_FLOAT_EQ(SegmentBoxDistanceSq(btVector3(-5, 2, 0), btVector3(5, 2, 0), half), 1);  // above a face
  // Passing a corner diagonally: closest at the corner (1, 1, 0) from the line x + y = 3.
  EXPECT_NEAR(SegmentBoxDistanceSq(btVector3(3, 0, 0), btVector3(0, 3, 0), half), 0.5, 1e-6);
  // The closest points are (0.5, 0, 0) and (0.5, 1, 0). The parallel pair after it has no single
  // closest pair, since x from 1 to 2 is equally near, yet must still give 2 squared.
  EXPECT_FLOAT_EQ(SegmentSegmentDistanceSq(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0.5f, 1, -1),
                                           btVector3(0.5f, 1, 1)),
                  1);
  // Parallel segments.
  EXPECT_FLOAT_EQ(SegmentSegmentDistanceSq(btVector3(0, 0, 0), btVector3(2, 0, 0), btVector3(1, 2, 0),
                                           btVector3(3, 2, 0)),
                  4);
}

// Both solids travel over the same span of time, so they meet only if they touch at the same
// moment.
struct SweepCase {
  const char* name;
  ShapeDims mover;
  btTransform from, to;
  ShapeDims target;
  // Equal poses make a standing target.
  btTransform targetFrom, targetTo;
  bool meets;
};

TEST(ShapeGeometry, SweptSolidsMeetAnywhereAlongTheirPaths) {
  // A 0.1 sphere touches the wall once its centre is within 0.25 in z or 0.6 in x, so stopping at
  // -0.26 or passing at 0.61 misses by 0.01.
  const ShapeDims wall = Box(0.5f, 1, 0.15f);  // 0.3 thick, like an enemy's body
  // The turning bar is 2 long from its middle and the post stands 1.98 out at 45 degrees, so only
  // the middle of the turn reaches it; on the +z side the bar never comes by.
  const SweepCase cases[] = {
      {"sphere through a thin wall", Sphere(0.1f), At(0, 0, -5), At(0, 0, 5), wall, At(0, 0, 0), At(0, 0, 0),
       true},
      {"sphere stopping short", Sphere(0.1f), At(0, 0, -5), At(0, 0, -0.26f), wall, At(0, 0, 0), At(0, 0, 0),
       false},
      {"sphere passing beside", Sphere(0.1f), At(0.61f, 0, -5), At(0.61f, 0, 5), wall, At(0, 0, 0),
       At(0, 0, 0), false},
      {"box through a thin wall", Box(0.05f, 0.05f, 0.05f), At(0, 0, -5), At(0, 0, 5), wall, At(0, 0, 0),
       At(0, 0, 0), true},
      {"capsule through a wall", Capsule(0.05f, 0.2f, 2), At(0, 0, -5), At(0, 0, 5), wall, At(0, 0, 0),
       At(0, 0, 0), true},
      {"capsule through a sphere", Capsule(0.05f, 0.2f, 0), At(-5, 0, 0), At(5, 0, 0), Sphere(0.1f),
       At(0, 0, 0), At(0, 0, 0), true},
      // Both moving the same way side by side: they never meet, although their paths cross.
      {"moving together", Sphere(0.1f), At(0, 0, -5), At(0, 0, 5), Sphere(0.1f), At(0, 1, -5), At(0, 1, 5),
       false},
      // Head-on: each covers half the distance.
      {"head on", Sphere(0.1f), At(0, 0, -5), At(0, 0, 5), Box(0.1f, 0.1f, 0.1f), At(0, 0, 5), At(0, 0, -5),
       true},
      // A bar turning a quarter-turn sweeps through a post that neither end pose touches.
      {"turning bar", Box(2, 0.1f, 0.1f), At(0, 0, 0, 0), At(0, 0, 0, 90), Sphere(0.1f), At(1.4f, 0, -1.4f),
       At(1.4f, 0, -1.4f), true},
      {"turning bar misses", Box(2, 0.1f, 0.1f), At(0, 0, 0, 0), At(0, 0, 0, 90), Sphere(0.1f),
       At(1.4f, 0, 1.4f), At(1.4f, 0, 1.4f), false},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::physics::SweptShapesOverlap(c.mover, c.from, c.to, c.target, c.targetFrom, c.targetTo),
              c.meets);
    // Swapped, the moving or turning solid is passed as the target, so motion must count on either
    // side.
    EXPECT_EQ(engine::physics::SweptShapesOverlap(c.target, c.targetFrom, c.targetTo, c.mover, c.from, c.to),
              c.meets);
  }
}

}  // namespace
