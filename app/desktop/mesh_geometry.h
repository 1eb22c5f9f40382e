#pragma once
// The primitive shapes scene objects are made of, built once on the CPU in the game's axes and sizes
// as level designers know them: a unit box, a sphere of diameter 1, a capsule and a cylinder of height
// 2 and radius 0.5 along y, a 10×10 plane facing up. Triangles wind so that Cross(b − a, c − a)
// points out of the shape.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace app::desktop {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int kPrimitiveMeshCount = 5;

struct MeshVertex {
  engine::Vec3 position;
  engine::Vec3 normal;
};

struct MeshGeometry {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

// How finely the round shapes (sphere, capsule, cylinder) are divided; boxes and planes are the same
// at every detail.
enum class PrimitiveDetail {
  Full,    // 24 slices, 12 rows
  Middle,  // 16 slices, 8 rows: a few dozen pixels across
  Low,     // 10 slices, 6 rows: far instances and the sun's map
};

// `lowDetail`: the round shapes with fewer rings and rows, for far instances and the sun's map.
MeshGeometry BuildPrimitive(PrimitiveMesh kind, bool lowDetail = false);
MeshGeometry BuildPrimitive(PrimitiveMesh kind, PrimitiveDetail detail);

}  // namespace app::desktop
