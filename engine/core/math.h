#pragma once
// Vectors, quaternions and the angle helpers the game uses.
// Axes: x right, y up, z forward. Euler angles are degrees: a positive yaw (about y) turns +z toward +x,
// a positive pitch (about x) turns the nose down, and angles compose as roll, then pitch, then yaw
// (yaw outermost): Euler(pitch, yaw, roll) = AngleAxis(yaw, up) * AngleAxis(pitch, right) * AngleAxis(roll,
// forward).
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;

  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(SqrLength()); }
  Vec3 Normalized() const {
    float len = Length();
    return len > 1e-5f ? *this / len : Vec3{};
  }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
// Unclamped angle between two directions, in degrees (0…180).
float Angle(Vec3 from, Vec3 to);
// Angle from `from` to `to` around `axis`, in degrees (−180…180); about `up`, a turn from +z toward
// +x is positive, as with yaw.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
Vec3 Lerp(Vec3 a, Vec3 b, float t);  // t clamped to 0…1
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA in 0…1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
Color Lerp(Color a, Color b, float t);

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  // Rotation of `degrees` about `axis` (right-hand rule about the axis; see the header note).
  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat Euler(float pitch, float yaw, float roll);
  static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The rotation whose forward is `forward` and whose up is as close to `up` as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static Quat FromToRotation(Vec3 from, Vec3 to);

  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Inline: world poses rotate a point once per level of the hierarchy.
  constexpr Vec3 operator*(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  constexpr bool operator==(const Quat&) const = default;

  constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
  Quat Inverse() const;
  Quat Normalized() const;
  // Euler degrees (pitch, yaw, roll), each in 0…360, that Euler() turns back into this rotation.
  Vec3 EulerAngles() const;
};

constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Angle between two rotations in degrees (0…180).
float Angle(Quat a, Quat b);
Quat Slerp(Quat a, Quat b, float t);  // t clamped to 0…1
Quat SlerpUnclamped(Quat a, Quat b, float t);
Quat Lerp(Quat a, Quat b, float t);  // normalised linear blend
Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Shortest difference between two angles in degrees (−180…180].
float DeltaAngle(float current, float target);
bool Approximately(float a, float b);

}  // namespace engine
