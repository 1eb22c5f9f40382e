/*
 * Generates the vertices and indices of the primitive shapes. BuildPrimitive turns the requested
 * detail into slice and stack counts and calls one shape function, which adds vertices to a
 * Builder, joins them by index and moves the result out. The shape functions need not care about
 * winding, because Builder::Triangle turns each triangle to face along its normals. Sphere and
 * Capsule share RoundShape and differ only in their row angles and offsets.
 */
#include "app/desktop/mesh_geometry.h"

#include <cmath>

namespace app::desktop {
namespace {

using engine::Vec3;

// Rings around and rows from pole to pole; rows stay even: a capsule splits at the equator.
struct Detail {
  int slices;
  int stacks;
};
constexpr Detail kFull{24, 12};
constexpr Detail kMiddle{16, 8};  // a few dozen pixels across, where 24 slices are more than show
constexpr Detail kLow{10, 6};     // far away or in the sun's map, where a few pixels show the shape

class Builder {
 public:
  std::uint16_t Vertex(Vec3 position, Vec3 normal) {
    geometry_.vertices.push_back({position, normal});
    // Indices have 16 bits, so a shape can hold at most 65,536 vertices. The largest here, the
    // full capsule, has 14 rows × 25 = 350.
    return static_cast<std::uint16_t>(geometry_.vertices.size() - 1);
  }
  // Winds the triangle outward (along its vertices' normals); degenerate ones (at the poles) are dropped.
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const auto& v = geometry_.vertices;
    const Vec3 face = engine::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // All vertices of a pole row meet in one point, so one triangle of each quad there has no
    // area. The small threshold also catches the bottom pole, where sin(π) in float is not exactly
    // zero.
    if (face.SqrLength() < 1e-12f) return;
    const Vec3 outward = v[a].normal + v[b].normal + v[c].normal;
    // Swapping two corners reverses the cross product, so the face then points the same way as its
    // normals.
    if (engine::Dot(face, outward) < 0) std::swap(b, c);
    geometry_.indices.insert(geometry_.indices.end(), {a, b, c});
  }
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    // Both triangles share the diagonal from a to c, so the corners must be given in order around
    // the quad.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  MeshGeometry Take() { return std::move(geometry_); }

 private:
  MeshGeometry geometry_;
};

// Theta runs down from the top pole and phi around the y axis. The result has length 1, so it
// serves as both direction and normal.
Vec3 OnSphere(float theta, float phi) {
  return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

// Rows of rings from the top pole to the bottom one, each ring `slices + 1` vertices (the seam is
// doubled), joined by quads. `rowOffset(i)` lifts a row (the capsule's two halves).
template <typename Offset>
MeshGeometry RoundShape(const std::vector<float>& thetas, int slices, Offset rowOffset) {
  Builder b;
  const float radius = 0.5f;
  std::vector<std::uint16_t> first;
  for (std::size_t row = 0; row < thetas.size(); ++row) {
    // Holds the index of the row's first vertex; the zero is replaced at s = 0. The rest of the
    // row follows without gaps, so first[row] + s finds any of them.
    first.push_back(0);
    for (int s = 0; s <= slices; ++s) {
      const float phi = 2.0f * engine::kPi * static_cast<float>(s) / slices;
      const Vec3 n = OnSphere(thetas[row], phi);
      const std::uint16_t index = b.Vertex(n * radius + Vec3{0, rowOffset(row), 0}, n);
      if (s == 0) first.back() = index;
    }
  }
  for (std::size_t row = 0; row + 1 < thetas.size(); ++row) {
    for (int s = 0; s < slices; ++s) {
      const auto top = static_cast<std::uint16_t>(first[row] + s);
      const auto bottom = static_cast<std::uint16_t>(first[row + 1] + s);
      // With 24 slices row 1 starts at 25, so the first quad joins 0, 1, 26 and 25.
      b.Quad(top, static_cast<std::uint16_t>(top + 1), static_cast<std::uint16_t>(bottom + 1), bottom);
    }
  }
  return b.Take();
}

MeshGeometry Box() {
  Builder b;
  const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const Vec3 n = axes[axis] * sign;
      // Cycling through the axes gives the two that span this face. Each face adds its own four
      // corners, 24 in all, because a corner shared by three faces could not hold three normals.
      const Vec3 u = axes[(axis + 1) % 3];
      const Vec3 v = axes[(axis + 2) % 3];
      const Vec3 c = n * 0.5f;
      b.Quad(b.Vertex(c - u * 0.5f - v * 0.5f, n), b.Vertex(c + u * 0.5f - v * 0.5f, n),
             b.Vertex(c + u * 0.5f + v * 0.5f, n), b.Vertex(c - u * 0.5f + v * 0.5f, n));
    }
  }
  return b.Take();
}

MeshGeometry Sphere(Detail d) {
  const int stacks = d.stacks;
  std::vector<float> thetas;
  // Both poles are included, so 12 stacks give 13 rows, 15 degrees apart.
  for (int i = 0; i <= stacks; ++i) thetas.push_back(engine::kPi * static_cast<float>(i) / stacks);
  return RoundShape(thetas, d.slices, [](std::size_t) { return 0.0f; });
}

MeshGeometry Capsule(Detail d) {
  const int stacks = d.stacks;
  // Two hemispheres 1 apart: the equator ring appears once for each half, and the quads between the
  // two copies are the straight middle.
  std::vector<float> thetas;
  for (int i = 0; i <= stacks / 2; ++i) thetas.push_back(engine::kPi * static_cast<float>(i) / stacks);
  for (int i = stacks / 2; i <= stacks; ++i) thetas.push_back(engine::kPi * static_cast<float>(i) / stacks);
  // With 12 stacks, rows 0 to 6 rise by 0.5 and rows 7 to 13 sink by 0.5. Rows 6 and 7 are both
  // the equator, now at y = 0.5 and −0.5, and the poles lie at 1 and −1.
  const std::size_t topRows = stacks / 2 + 1;
  return RoundShape(thetas, d.slices, [topRows](std::size_t row) { return row < topRows ? 0.5f : -0.5f; });
}

MeshGeometry Cylinder(Detail d) {
  const int slices = d.slices;
  Builder b;
  const float radius = 0.5f;
  std::uint16_t sideStart = 0;
  for (int s = 0; s <= slices; ++s) {
    const float phi = 2.0f * engine::kPi * static_cast<float>(s) / slices;
    const Vec3 n{std::cos(phi), 0, std::sin(phi)};
    const std::uint16_t top = b.Vertex(n * radius + Vec3{0, 1, 0}, n);
    b.Vertex(n * radius - Vec3{0, 1, 0}, n);
    if (s == 0) sideStart = top;
  }
  for (int s = 0; s < slices; ++s) {
    // Side vertices alternate top and bottom, so each slice starts two further on: slice 0 joins
    // 0, 2, 3 and 1.
    const auto top = static_cast<std::uint16_t>(sideStart + 2 * s);
    b.Quad(top, static_cast<std::uint16_t>(top + 2), static_cast<std::uint16_t>(top + 3),
           static_cast<std::uint16_t>(top + 1));
  }
  // The caps get vertices of their own, since their normals point along y while those of the side
  // point outward.
  for (float y : {1.0f, -1.0f}) {
    const Vec3 n{0, y, 0};
    // The normal doubles as the position, because the cap's centre is (0, ±1, 0).
    const std::uint16_t centre = b.Vertex(n, n);
    const std::uint16_t ringStart = static_cast<std::uint16_t>(centre + 1);
    for (int s = 0; s <= slices; ++s) {
      const float phi = 2.0f * engine::kPi * static_cast<float>(s) / slices;
      b.Vertex(Vec3{std::cos(phi) * radius, y, std::sin(phi) * radius}, n);
    }
    for (int s = 0; s < slices; ++s) {
      b.Triangle(centre, static_cast<std::uint16_t>(ringStart + s),
                 static_cast<std::uint16_t>(ringStart + s + 1));
    }
  }
  return b.Take();
}

MeshGeometry Plane() {
  Builder b;
  const Vec3 up = Vec3::Up();
  b.Quad(b.Vertex({-5, 0, -5}, up), b.Vertex({5, 0, -5}, up), b.Vertex({5, 0, 5}, up),
         b.Vertex({-5, 0, 5}, up));
  return b.Take();
}

}  // namespace

MeshGeometry BuildPrimitive(PrimitiveMesh kind, bool lowDetail) {
  return BuildPrimitive(kind, lowDetail ? PrimitiveDetail::Low : PrimitiveDetail::Full);
}

MeshGeometry BuildPrimitive(PrimitiveMesh kind, PrimitiveDetail detail) {
  const Detail d = detail == PrimitiveDetail::Low      ? kLow
                   : detail == PrimitiveDetail::Middle ? kMiddle
                                                       : kFull;
  switch (kind) {
    case PrimitiveMesh::Box:
      return Box();
    case PrimitiveMesh::Sphere:
      return Sphere(d);
    case PrimitiveMesh::Capsule:
      return Capsule(d);
    case PrimitiveMesh::Cylinder:
      return Cylinder(d);
    case PrimitiveMesh::Plane:
      return Plane();
  }
  // Reached only when kind holds a number outside the named shapes; a box then stands in.
  return Box();
}

}  // namespace app::desktop
