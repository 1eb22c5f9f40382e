#pragma once
// Conversions between the engine's math types and Bullet's. Both use right-handed axes and
// quaternions that rotate vectors the same way, so the components map one to one.
#include <LinearMath/btTransform.h>

#include "engine/core/math.h"

namespace engine::physics {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vec3 position, Quat rotation) { return btTransform(ToBt(rotation), ToBt(position)); }
inline Quat RotationOf(const btTransform& t) {
  btQuaternion q;
  t.getBasis().getRotation(q);
  return FromBt(q);
}

}  // namespace engine::physics
