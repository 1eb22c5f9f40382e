#pragma once
// A 4×4 matrix of floats for the renderer: column-major (m[column * 4 + row]), so it uploads to
// OpenGL as it is. Points are columns: Mat4 * (x, y, z, 1).
#include <array>

#include "engine/core/math.h"

namespace engine {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Mat4 Identity() { return {}; }
  // Translation, then rotation, then scale (scale applied first to the point).
  static Mat4 TRS(Vec3 translation, Quat rotation, Vec3 scale);

  constexpr float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
  constexpr float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  // (x, y, z, 1) transformed and divided by w.
  Vec3 MultiplyPoint(Vec3 p) const;
  // (x, y, z, 0) transformed.
  Vec3 MultiplyVector(Vec3 v) const;
};

}  // namespace engine
