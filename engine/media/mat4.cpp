/*
 * Builds transforms from translation, rotation and scale, and applies them to points, directions
 * and other matrices.
 */
#include "engine/media/mat4.h"

namespace engine {

Mat4 Mat4::TRS(Vec3 translation, Quat rotation, Vec3 scale) {
  // The rotated, scaled axes become the first three columns, and the translation becomes the
  // fourth.
  const Vec3 x = rotation * Vec3::Right() * scale.x;
  const Vec3 y = rotation * Vec3::Up() * scale.y;
  const Vec3 z = rotation * Vec3::Forward() * scale.z;
  Mat4 out;
  out.m = {x.x, x.y, x.z, 0, y.x,           y.y,           y.z,           0,
           z.x, z.y, z.z, 0, translation.x, translation.y, translation.z, 1};
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 out;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      // Row times column, so in a * b the right-hand matrix acts on a point first.
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, column);
      out.at(row, column) = sum;
    }
  }
  return out;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
          at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  const Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  // A w too close to zero is replaced by kEpsilon to avoid dividing by zero; other values keep
  // their sign.
  const float w = std::fabs(r.w) > kEpsilon ? r.w : kEpsilon;
  return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  // w = 0 cancels the translation column, so directions only rotate and scale.
  const Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
  return {r.x, r.y, r.z};
}

}  // namespace engine
