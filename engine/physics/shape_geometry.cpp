/*
 * Tests spheres, capsules and oriented boxes for overlap, at rest or along a move, without keeping
 * any state. Spheres and capsules are reduced to a Round, a segment with a radius, so a pair comes
 * down to a segment distance compared with a radius, or to separating axes for two boxes.
 * SweptShapesFirstContact builds on these tests: a sphere in a straight move becomes a capsule,
 * while other moves are sampled, and FirstTrue then narrows down the time of contact. Times are
 * fractions of the move, from 0 to 1.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace engine::physics {
namespace {

constexpr btScalar kPi = btScalar(3.14159265358979323846);
// Turns smaller than this are treated as none, so a sphere's exact sweep also serves solids that
// wobble a little.
constexpr btScalar kTurnEpsilonRadians = btScalar(0.5) * kPi / 180;
// Keeps the step above zero for solids without thickness: a travel of 1 then asks for 1000
// samples, before the cap in SampleCount.
constexpr btScalar kMinSweepStep = btScalar(1e-3);

// Points within `radius` of the segment pq: a sphere (p == q), a capsule, or a swept sphere.
struct Round {
  btVector3 p, q;
  btScalar radius;
};

// Takes spheres and capsules only; a box would be read as a capsule, so callers sort boxes out
// first. halfHeight leaves out the round ends: radius 0.5 and halfHeight 1 make a capsule 3 long.
Round ToRound(const ShapeDims& dims, const btTransform& frame) {
  const btVector3& o = frame.getOrigin();
  if (dims.kind == ShapeKind::Sphere) return {o, o, dims.radius};
  const btVector3 axis = frame.getBasis().getColumn(dims.axis) * dims.halfHeight;
  return {o - axis, o + axis, dims.radius};
}

bool RoundRound(const Round& a, const Round& b) {
  const btScalar reach = a.radius + b.radius;
  // Squares are compared to avoid a root. The test is strict, so solids that just touch do not
  // overlap: radii 1 and 2 with centres 3 apart give 9 < 9, which is false.
  return SegmentSegmentDistanceSq(a.p, a.q, b.p, b.q) < reach * reach;
}

bool RoundBox(const Round& a, const btTransform& boxFrame, const btVector3& half) {
  // In the box's own frame the box is centred and aligned with the axes. Distances survive the
  // change because the frame only turns and shifts, so the radius needs no scaling.
  const btVector3 p = boxFrame.invXform(a.p);
  const btVector3 q = boxFrame.invXform(a.q);
  return SegmentBoxDistanceSq(p, q, half) < a.radius * a.radius;
}

// Separating axes of two oriented boxes (the 3 + 3 face normals and their 9 cross products).
bool BoxBox(const btTransform& fa, const btVector3& ha, const btTransform& fb, const btVector3& hb) {
  const btMatrix3x3& A = fa.getBasis();
  const btMatrix3x3& B = fb.getBasis();
  btScalar R[3][3], AbsR[3][3];
  // An epsilon keeps nearly parallel edges from producing a false separating axis.
  constexpr btScalar kParallel = btScalar(1e-6);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The cosine between axis i of the first box and axis j of the second.
      R[i][j] = A.getColumn(i).dot(B.getColumn(j));
      AbsR[i][j] = std::fabs(R[i][j]) + kParallel;
    }
  }
  const btVector3 d = fb.getOrigin() - fa.getOrigin();
  const btScalar t[3] = {d.dot(A.getColumn(0)), d.dot(A.getColumn(1)), d.dot(A.getColumn(2))};
  // Along a face normal of the first box, ra and rb are the half widths of the two boxes. Two
  // aligned boxes with half extents of 1 and centres 2.5 apart are separate, since 2.5 exceeds
  // about 2.
  for (int i = 0; i < 3; ++i) {
    const btScalar ra = ha[i];
    const btScalar rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
    const btScalar rb = hb[j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  // Each axis is an edge of one box crossed with an edge of the other. It is at right angles to
  // both edges, so only the other two half extents of each box count. It is not normalised, which
  // is harmless because both sides of the comparison scale alike.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
      const btScalar rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
      const btScalar dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
      if (dist > ra + rb) return false;
    }
  }
  return true;
}

bool RoundOverlapsShape(const Round& round, const ShapeDims& dims, const btTransform& frame) {
  if (dims.kind == ShapeKind::Box) return RoundBox(round, frame, dims.half);
  return RoundRound(round, ToRound(dims, frame));
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
         a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

btScalar TurnAngle(const btTransform& a, const btTransform& b) {
  btQuaternion qa, qb;
  a.getBasis().getRotation(qa);
  b.getBasis().getRotation(qb);
  // A quaternion and its negative are the same rotation, so the absolute value picks the shorter
  // turn; the limit of 1 keeps rounding from taking acos out of its range. A quarter turn gives a
  // dot of 0.707, an acos of 45 degrees and a result of 90.
  const btScalar d = std::min(btScalar(1), std::fabs(qa.dot(qb)));
  return 2 * std::acos(d);
}

btTransform Interpolate(const btTransform& a, const btTransform& b, btScalar t) {
  btQuaternion qa, qb;
  a.getBasis().getRotation(qa);
  b.getBasis().getRotation(qb);
  // Puts both quaternions on the same side, so the blend follows the shorter turn that TurnAngle
  // measures.
  if (qa.dot(qb) < 0) qb = -qb;
  return btTransform(qa.slerp(qb, t), a.getOrigin().lerp(b.getOrigin(), t));
}

int SampleCount(btScalar travel, const ShapeDims& a, const ShapeDims& b) {
  // Thin solids need closer samples. With thicknesses of 0.5 and 0.5 the step is 0.5, so a travel
  // of 3 asks for 6 samples.
  const btScalar step = std::max(btScalar(0.5) * (a.Thickness() + b.Thickness()), kMinSweepStep);
  const btScalar count = std::ceil(travel / step);
  // Limited before the cast, so a huge count cannot overflow the int. The minimum of 1 ensures
  // that the end pose is tested.
  return static_cast<int>(std::clamp(count, btScalar(1), btScalar(kMaxSweepSamples)));
}

// The earliest t in (lo, hi] where `meets` holds, given that it fails at lo and holds at hi: within a
// millionth of the move. Between samples, solids closer than a step apart meet over one stretch.
template <typename Meets>
btScalar FirstTrue(btScalar lo, btScalar hi, const Meets& meets) {
  // Twenty halvings leave 1/1048576 of the interval. hi moves only to times where the test held,
  // so the result is a time of contact and not one just before it.
  for (int i = 0; i < 20; ++i) {
    const btScalar mid = btScalar(0.5) * (lo + hi);
    (meets(mid) ? hi : lo) = mid;
  }
  return hi;
}

}  // namespace

// The radius of the largest sphere that fits inside the solid, which sets the sample spacing of a
// sweep.
btScalar ShapeDims::Thickness() const {
  switch (kind) {
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
      return radius;
    case ShapeKind::Box:
      return std::min({half.x(), half.y(), half.z()});
  }
  return 0;
}

// The distance from the centre to the farthest point of the solid: 1.5 for a capsule with radius
// 0.5 and halfHeight 1, or 3 for a box with half extents 1, 2 and 2.
btScalar ShapeDims::BoundingRadius() const {
  switch (kind) {
    case ShapeKind::Sphere:
      return radius;
    case ShapeKind::Capsule:
      return radius + halfHeight;
    case ShapeKind::Box:
      return half.length();
  }
  return 0;
}

btScalar ShapeDims::Volume() const {
  switch (kind) {
    case ShapeKind::Sphere:
      return btScalar(4) / 3 * kPi * radius * radius * radius;
    case ShapeKind::Capsule:
      // A cylinder between the segment's ends plus two half spheres.
      return kPi * radius * radius * (2 * halfHeight) + btScalar(4) / 3 * kPi * radius * radius * radius;
    case ShapeKind::Box:
      return 8 * half.x() * half.y() * half.z();
  }
  return 0;
}

void ShapeAabb(const ShapeDims& dims, const btTransform& frame, btVector3& aabbMin, btVector3& aabbMax) {
  const btVector3& o = frame.getOrigin();
  if (dims.kind == ShapeKind::Box) {
    const btMatrix3x3 abs = frame.getBasis().absolute();
    // Each world extent adds up what the three box axes contribute to it. Half extents (2, 1, 1)
    // turned a quarter about z give (1, 2, 1).
    const btVector3 extent(abs[0].dot(dims.half), abs[1].dot(dims.half), abs[2].dot(dims.half));
    aabbMin = o - extent;
    aabbMax = o + extent;
    return;
  }
  const Round r = ToRound(dims, frame);
  const btVector3 reach(r.radius, r.radius, r.radius);
  aabbMin = r.p;
  aabbMin.setMin(r.q);
  aabbMax = r.p;
  aabbMax.setMax(r.q);
  aabbMin -= reach;
  aabbMax += reach;
}

bool ShapesOverlap(const ShapeDims& a, const btTransform& frameA, const ShapeDims& b,
                   const btTransform& frameB) {
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxBox(frameA, a.half, frameB, b.half);
  if (a.kind == ShapeKind::Box) return RoundOverlapsShape(ToRound(b, frameB), a, frameA);
  return RoundOverlapsShape(ToRound(a, frameA), b, frameB);
}

std::optional<btScalar> SweptShapesFirstContact(const ShapeDims& a, const btTransform& a0,
                                                const btTransform& a1, const ShapeDims& b,
                                                const btTransform& b0, const btTransform& b1) {
  // Comes before the check for movement, so solids that overlap at rest report 0. It also lets the
  // sampling loops below start at i = 1.
  if (ShapesOverlap(a, a0, b, b0)) return btScalar(0);
  const bool aMoved = !SameTransform(a0, a1);
  const bool bMoved = !SameTransform(b0, b1);
  if (!aMoved && !bMoved) return std::nullopt;

  // A sphere's turn does not change the space it covers.
  const btScalar aTurn = aMoved && a.kind != ShapeKind::Sphere ? TurnAngle(a0, a1) : 0;
  const btScalar bTurn = bMoved && b.kind != ShapeKind::Sphere ? TurnAngle(b0, b1) : 0;
  if (aTurn < kTurnEpsilonRadians && bTurn < kTurnEpsilonRadians) {
    // Pure translation: only the move of `a` as seen from `b` matters.
    const btVector3 d = (a1.getOrigin() - a0.getOrigin()) - (b1.getOrigin() - b0.getOrigin());
    if (a.kind == ShapeKind::Sphere || b.kind == ShapeKind::Sphere) {
      // The sphere sweeps a capsule; the part of it swept by time t grows with t, so the first
      // contact is found by halving.
      const bool aRound = a.kind == ShapeKind::Sphere;
      const ShapeDims& round = aRound ? a : b;
      const ShapeDims& other = aRound ? b : a;
      const btTransform& otherFrame = aRound ? b1 : a1;
      // The other solid is held at its end pose and the sphere makes the whole relative move. If a
      // goes from 0 to 3 and b from 5 to 6 on one axis, d is 2: a then runs from 1 to 3 with b at
      // 6, which keeps the true gaps of 5 and 3.
      const btVector3 start = aRound ? a1.getOrigin() - d : b1.getOrigin() + d;
      const btVector3 way = aRound ? d : -d;
      const auto sweptTo = [&](btScalar t) {
        return RoundOverlapsShape({start, start + way * t, round.radius}, other, otherFrame);
      };
      // The capsule at time 1 covers the whole path, so one failed test rules out a contact.
      if (!sweptTo(1)) return std::nullopt;
      return FirstTrue(0, 1, sweptTo);
    }
    const int samples = SampleCount(d.length(), a, b);
    // Keeps the end rotation of a; the lambda below changes only its origin, which is at the start
    // of the relative move when t is 0.
    btTransform at = a1;
    const auto overlapsAt = [&](btScalar t) {
      at.setOrigin(a1.getOrigin() - d * (btScalar(1) - t));
      return ShapesOverlap(a, at, b, b1);
    };
    for (int i = 1; i <= samples; ++i) {
      const btScalar t = btScalar(i) / btScalar(samples);
      // The previous sample failed, so the first contact is sought after it: with 4 samples and a
      // hit at i = 3, between 0.5 and 0.75.
      if (overlapsAt(t)) return FirstTrue(btScalar(i - 1) / btScalar(samples), t, overlapsAt);
    }
    return std::nullopt;
  }

  // Turning: sample both moves together; a turn moves the solid's far points by angle × radius.
  const btScalar travel = (a1.getOrigin() - a0.getOrigin()).length() +
                          (b1.getOrigin() - b0.getOrigin()).length() + aTurn * a.BoundingRadius() +
                          bTurn * b.BoundingRadius();
  // Adding all the parts bounds the relative travel even when the solids move straight at each
  // other. A move of 1 with a turn of 1.5 radians at bounding radius 2 gives 4, hence 8 samples at
  // a step of 0.5, before the cap.
  const int samples = SampleCount(travel, a, b);
  const auto overlapsAt = [&](btScalar t) {
    return ShapesOverlap(a, Interpolate(a0, a1, t), b, Interpolate(b0, b1, t));
  };
  for (int i = 1; i <= samples; ++i) {
    const btScalar t = btScalar(i) / btScalar(samples);
    if (overlapsAt(t)) return FirstTrue(btScalar(i - 1) / btScalar(samples), t, overlapsAt);
  }
  return std::nullopt;
}

bool SweptShapesOverlap(const ShapeDims& a, const btTransform& a0, const btTransform& a1, const ShapeDims& b,
                        const btTransform& b0, const btTransform& b1) {
  return SweptShapesFirstContact(a, a0, a1, b, b0, b1).has_value();
}

bool SphereOverlapsShape(const btVector3& centre, btScalar radius, const ShapeDims& dims,
                         const btTransform& frame) {
  return RoundOverlapsShape({centre, centre, radius}, dims, frame);
}

btScalar SegmentSegmentDistanceSq(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                  const btVector3& q2) {
  // Closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
  constexpr btScalar kTiny = btScalar(1e-12);
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) return r.length2();
  if (a <= kTiny) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2);
      const btScalar denom = a * e - b * b;
      // Parallel segments make denom vanish; any s will then do to start with, so 0 is taken and t
      // follows from it. The limit scales with both lengths.
      s = denom > kTiny * a * e ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
      t = (b * s + f) / e;
      // When t leaves its segment it is fixed at that end, and s is worked out again for that end
      // point. From (0,0,0)-(2,0,0) to (3,1,0)-(3,5,0), t comes out as -0.25 and becomes 0, s is
      // limited to 1, and the squared distance is 2.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

btScalar SegmentBoxDistanceSq(const btVector3& p, const btVector3& q, const btVector3& half) {
  // Along the segment the squared distance is convex and quadratic between the parameters where a
  // coordinate crosses a face plane; minimise each piece in closed form.
  const btVector3 d = q - p;
  std::array<btScalar, 8> cuts{};
  int count = 0;
  cuts[count++] = 0;
  for (int i = 0; i < 3; ++i) {
    // A coordinate that hardly changes crosses no face plane, and dividing by it would blow up.
    if (std::fabs(d[i]) < btScalar(1e-12)) continue;
    for (btScalar plane : {-half[i], half[i]}) {
      const btScalar t = (plane - p[i]) / d[i];
      if (t > 0 && t < 1) cuts[count++] = t;
    }
  }
  cuts[count++] = 1;
  for (int i = 1; i < count; ++i) {  // at most eight: an insertion sort
    for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  }

  btScalar best = SIMD_INFINITY;
  for (int k = 0; k + 1 < count; ++k) {
    const btScalar lo = cuts[k], hi = cuts[k + 1];
    // No plane is crossed inside a piece, so the side on which its midpoint lies holds for the
    // whole piece.
    const btScalar mid = (lo + hi) / 2;
    // g(t) = qa t² + qb t + qc on this piece.
    btScalar qa = 0, qb = 0, qc = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar x = p[i] + d[i] * mid;
      btScalar offset;  // p[i] minus the face the coordinate lies beyond
      if (x < -half[i]) {
        offset = p[i] + half[i];
      } else if (x > half[i]) {
        offset = p[i] - half[i];
      } else {
        continue;
      }
      qa += d[i] * d[i];
      qb += 2 * d[i] * offset;
      qc += offset * offset;
    }
    // The lowest point of the parabola, kept within the piece. If no changing coordinate lies
    // outside the box, the distance is constant and the midpoint serves: from (-2,2,0) to (2,2,0)
    // past a box with half extents of 1, the middle piece has qa 0 and qc 1.
    const btScalar t = qa > btScalar(1e-12) ? std::clamp(-qb / (2 * qa), lo, hi) : mid;
    // Rounding could take a squared distance slightly below zero, hence the floor.
    best = std::min(best, std::max(btScalar(0), (qa * t + qb) * t + qc));
  }
  return best;
}

}  // namespace engine::physics
