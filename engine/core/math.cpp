/*
 * Implements the scalar, vector, colour and quaternion maths, with the larger functions built on
 * the small ones: clamped blends pass t through Clamp01, and MoveTowardsAngle gets its short way
 * round from DeltaAngle. Angles enter and leave in degrees and become radians only around the
 * trigonometric calls. LookRotation builds three perpendicular axes and hands them to FromBasis,
 * while EulerAngles undoes the composition order of Euler. Several functions test for near-zero
 * lengths first and return a fixed result instead of dividing.
 */
#include "engine/core/math.h"

namespace engine {

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Equal ends return 0 to avoid dividing by zero. A descending range works too: a = 10, b = 0, v =
// 4 gives -6 / -10 = 0.6.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself prevents overshoot and lets callers reach it exactly.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
float DeltaAngle(float current, float target) {
  // fmod keeps the sign of its first argument, so delta lies between -360 and 360 and one
  // correction is enough: 350 to 10 gives -340, then 20.
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  return delta;
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // The result is not wrapped: moving from 350 towards 10 with a limit of 30 returns 370.
  if (std::fabs(delta) <= maxDelta) return current + delta;
  return current + (delta > 0 ? maxDelta : -maxDelta);
}
bool Approximately(float a, float b) {
  // The tolerance grows with the larger value; near zero, where that would vanish, the fixed floor
  // of 8e-6 takes over.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}

float Angle(Vec3 from, Vec3 to) {
  float denom = std::sqrt(from.SqrLength() * to.SqrLength());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN, hence the
  // clamp.
  return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRadToDeg;
}
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float angle = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  Vec3 delta = target - current;
  float dist = delta.Length();
  // The second test still prevents a division by zero when maxDistanceDelta is negative.
  if (dist <= maxDistanceDelta || dist < 1e-9f) return target;
  return current + delta / dist * maxDistanceDelta;
}
Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  float len = v.Length();
  return len > maxLength ? v / len * maxLength : v;
}
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
  float sqr = planeNormal.SqrLength();
  if (sqr < 1e-12f) return v;
  // Dividing by the squared length means the normal need not be of unit length.
  return v - planeNormal * (Dot(v, planeNormal) / sqr);
}
Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float pitch, float yaw, float roll) {
  return AngleAxis(yaw, Vec3::Up()) * AngleAxis(pitch, Vec3::Right()) * AngleAxis(roll, Vec3::Forward());
}

namespace {
// Expects perpendicular unit axes. Each branch first finds a component that is large, then divides
// by s, which is four times that component, so the divisor stays well away from zero. For a half
// turn about y the trace is -1 and m11 is 1, so the third branch gives s = 4 and y = 1.
Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
  // Columns of the rotation matrix are the rotated axes.
  float m00 = right.x, m01 = up.x, m02 = forward.x;
  float m10 = right.y, m11 = up.y, m12 = forward.y;
  float m20 = right.z, m21 = up.z, m22 = forward.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}
}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f);
  if (r.SqrLength() < 1e-12f) {
    // Looking straight along `up`: any right axis perpendicular to forward will do.
    r = Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
    // The second cross product leaves the part of the helper axis perpendicular to forward: for f
    // = (0, 1, 0) the first gives (0, 0, 1) and this one (1, 0, 0).
    r = Cross(f, r);
  }
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  float d = Dot(a, b);
  if (d > 1.0f - 1e-6f) return Identity();
  // Opposite directions have no usable cross product, so a half turn is made about an axis
  // perpendicular to a. Up replaces Right when a lies along x.
  if (d < -1.0f + 1e-6f) {
    Vec3 axis = Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 1e-6f) axis = Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), which are in the ratio of the
  // half angle's sine to its cosine. At 90 degrees both are 1, and normalising gives about 0.707
  // each.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

// A division by exactly one changes no bit: rotations already of unit length (most rotations a
// frame reads are) skip the four divisions.
Quat Quat::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  if (len == 1) return *this;
  return {x / len, y / len, z / len, w / len};
}
Quat Quat::Inverse() const {
  float n = x * x + y * y + z * z + w * w;
  if (n < 1e-12f) return Identity();
  if (n == 1) return Conjugate();
  // Dividing the conjugate by the squared length gives a true inverse for non-unit quaternions as
  // well.
  return {-x / n, -y / n, -z / n, w / n};
}

namespace {
float Wrap360(float degrees) {
  float v = std::fmod(degrees, 360.0f);
  if (v < 0) v += 360.0f;
  // Snaps values just under a full turn to 0, so rounding noise such as -0.00005 does not read as
  // almost 360.
  if (v >= 360.0f - 1e-4f) v = 0.0f;
  return v;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  // Decompose R = Ry(yaw) * Rx(pitch) * Rz(roll).
  Quat q = Normalized();
  float m12 = 2 * (q.y * q.z - q.w * q.x);  // row 1 (y), column 2 (z) = -sin(pitch)
  float pitch = std::asin(Clamp(-m12, -1.0f, 1.0f));
  float yaw, roll;
  // Beyond this limit, within about 0.26 degrees of straight up or down, m02 and m22 are both
  // close to zero and atan2 would amplify their rounding errors.
  if (std::fabs(m12) < 0.99999f) {
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put all the turn into yaw.
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    yaw = std::atan2(-m20, m00);
    roll = 0;
  }
  return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

float Angle(Quat a, Quat b) {
  // A quaternion and its negation are the same rotation, so the sign of the dot product is
  // dropped. The dot is the cosine of half the angle, hence the doubling below.
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return d > 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  float cosTheta = Dot(a, b);
  // Negating b keeps its rotation but makes the blend take the shorter arc.
  if (cosTheta < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // For nearly equal rotations sin(theta) approaches zero, so a normalised linear blend avoids
  // dividing by it.
  if (cosTheta > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float theta = std::acos(cosTheta);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}
Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
Quat Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}
Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle < 1e-6f) return to;
  // Turns the step into a fraction of the whole angle: 30 degrees out of 90 gives t = 1/3. The cap
  // at 1 prevents overshoot.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
