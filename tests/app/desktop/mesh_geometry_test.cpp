// The primitive meshes: sizes level designers expect, unit normals, faces wound outward.
#include "app/desktop/mesh_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace app::desktop {
namespace {

using engine::Vec3;

struct Extent {
  PrimitiveMesh kind;
  const char* name;
  Vec3 half;  // half size along x, y, z
};

TEST(MeshGeometryTest, ShapesHaveTheirUsualSizesUnitNormalsAndOutwardFaces) {
  const Extent cases[] = {
      {PrimitiveMesh::Box, "box", {0.5f, 0.5f, 0.5f}},
      {PrimitiveMesh::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
      {PrimitiveMesh::Capsule, "capsule", {0.5f, 1.0f, 0.5f}},
      {PrimitiveMesh::Cylinder, "cylinder", {0.5f, 1.0f, 0.5f}},
      {PrimitiveMesh::Plane, "plane", {5.0f, 0.0f, 5.0f}},
  };
  for (const Extent& c : cases)
    for (const PrimitiveDetail detail :
         {PrimitiveDetail::Full, PrimitiveDetail::Middle, PrimitiveDetail::Low}) {
      const bool low = detail == PrimitiveDetail::Low;
      SCOPED_TRACE(std::string(c.name) + (low                                 ? " (low detail)"
                                          : detail == PrimitiveDetail::Middle ? " (middle)"
                                                                              : ""));
      const MeshGeometry g = BuildPrimitive(c.kind, detail);
      // The coarser round shapes are the cheaper stand-ins: far fewer triangles, the middle between.
      const bool round = c.kind != PrimitiveMesh::Box && c.kind != PrimitiveMesh::Plane;
      const std::size_t full = BuildPrimitive(c.kind).indices.size();
      if (low && round) {
        EXPECT_LT(g.indices.size() * 2, full);
        EXPECT_EQ(g.indices.size(), BuildPrimitive(c.kind, true).indices.size());
      }
      if (detail == PrimitiveDetail::Middle && round) {
        EXPECT_LE(g.indices.size() * 3, full * 2);
        EXPECT_GT(g.indices.size(), BuildPrimitive(c.kind, true).indices.size());
      }
      ASSERT_FALSE(g.indices.empty());
      ASSERT_EQ(g.indices.size() % 3, 0u);
      Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
      for (const MeshVertex& v : g.vertices) {
        EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
      }
      EXPECT_NEAR(hi.x, c.half.x, 1e-3f);
      EXPECT_NEAR(-lo.x, c.half.x, 1e-3f);
      EXPECT_NEAR(hi.y, c.half.y, 1e-3f);
      EXPECT_NEAR(-lo.y, c.half.y, 1e-3f);
      EXPECT_NEAR(hi.z, c.half.z, 3e-2f);  // a ring of 24 (or 16 or 10) slices just misses ±z
      for (std::size_t i = 0; i < g.indices.size(); i += 3) {
        ASSERT_LT(g.indices[i + 2], g.vertices.size());
        const Vec3 a = g.vertices[g.indices[i]].position;
        const Vec3 b = g.vertices[g.indices[i + 1]].position;
        const Vec3 d = g.vertices[g.indices[i + 2]].position;
        const Vec3 face = engine::Cross(b - a, d - a);
        // Outward: away from the shape's centre (every shape here is convex), or up for the plane.
        const Vec3 outward = c.kind == PrimitiveMesh::Plane ? Vec3::Up() : (a + b + d) / 3.0f;
        EXPECT_GT(engine::Dot(face, outward), 0) << "triangle " << i / 3;
      }
    }
}

}  // namespace
}  // namespace app::desktop
