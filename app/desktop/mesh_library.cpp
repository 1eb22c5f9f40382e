/*
 * Holds the GPU copies of primitive and loaded meshes and draws lists of instances with them.
 * Upload must run before any drawing, since it fills the primitive slots; a loaded mesh is built
 * when MeshFor, LowDetailFor or FarFor first needs it, and again if its slot holds another asset.
 * DrawAll splits each slot's instances into batches by apparent size and passes them to Draw,
 * which refills the mesh's instance buffer and adds to the triangle count. The OpenGL context must
 * be current for building, drawing and destruction.
 */
#include "app/desktop/mesh_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>

#include <epoxy/gl.h>

#include "app/desktop/mesh_detail.h"

namespace app::desktop {
namespace {

// With a buffer bound, OpenGL reads the pointer argument of an attribute as a byte offset into
// that buffer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

bool HasLowDetail(std::size_t slot) {
  return slot == static_cast<std::size_t>(PrimitiveMesh::Sphere) ||
         slot == static_cast<std::size_t>(PrimitiveMesh::Capsule) ||
         slot == static_cast<std::size_t>(PrimitiveMesh::Cylinder);
}

void Release(unsigned& vao, unsigned& vertices, unsigned& indices, unsigned& instances) {
  // A zero vertex array marks a mesh that was never built. The names are zeroed through the
  // references below, so releasing twice does no harm and the mesh can be built again.
  if (vao == 0) return;
  glDeleteVertexArrays(1, &vao);
  const GLuint buffers[3] = {vertices, indices, instances};
  glDeleteBuffers(3, buffers);
  vao = vertices = indices = instances = 0;
}

}  // namespace

MeshLibrary::~MeshLibrary() {
  for (GpuMesh& m : meshes_) Release(m.vao, m.vertices, m.indices, m.instances);
  for (GpuMesh& m : lowDetail_) Release(m.vao, m.vertices, m.indices, m.instances);
  for (GpuMesh& m : midDetail_) Release(m.vao, m.vertices, m.indices, m.instances);
  for (FarVersion& f : far_) {
    Release(f.view.vao, f.view.vertices, f.view.indices, f.view.instances);
    Release(f.map.vao, f.map.vertices, f.map.indices, f.map.instances);
  }
}

void MeshLibrary::Build(GpuMesh& m, const std::vector<GpuVertex>& vertices,
                        const std::vector<std::uint32_t>& indices) {
  glGenVertexArrays(1, &m.vao);
  // The vertex array records the attribute layouts, the buffer behind each attribute and the index
  // buffer, so Draw has only this one object to bind before drawing.
  glBindVertexArray(m.vao);

  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, normal)));
  // The vertex colour takes location 8 because 2 to 7 carry the instance data set up below.
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, color)));

  glGenBuffers(1, &m.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<int>(indices.size());

  glGenBuffers(1, &m.instances);
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  // An attribute holds at most four floats, so the matrix is spread over locations 2 to 5, 16
  // bytes apart.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(2 + column);
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(2 + column, 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        Offset(offsetof(MeshInstance, color)));
  glVertexAttribDivisor(6, 1);
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        Offset(offsetof(MeshInstance, emission)));
  glVertexAttribDivisor(7, 1);
  // Unbound so that a later index buffer binding does not change this vertex array.
  glBindVertexArray(0);
}

void MeshLibrary::Upload() {
  meshes_.resize(kPrimitiveMeshCount);
  lowDetail_.resize(kPrimitiveMeshCount);
  midDetail_.resize(kPrimitiveMeshCount);
  for (int k = 0; k < kPrimitiveMeshCount; ++k) {
    for (const PrimitiveDetail detail :
         {PrimitiveDetail::Full, PrimitiveDetail::Middle, PrimitiveDetail::Low}) {
      const MeshGeometry geometry = BuildPrimitive(static_cast<PrimitiveMesh>(k), detail);
      std::vector<GpuVertex> vertices;
      vertices.reserve(geometry.vertices.size());
      for (const MeshVertex& v : geometry.vertices)
        vertices.push_back({v.position, v.normal, engine::Color::White()});
      // Widened from 16 to 32 bits, because Draw uses GL_UNSIGNED_INT for primitives and loaded
      // meshes alike.
      const std::vector<std::uint32_t> indices(geometry.indices.begin(), geometry.indices.end());
      auto& set = detail == PrimitiveDetail::Low      ? lowDetail_
                  : detail == PrimitiveDetail::Middle ? midDetail_
                                                      : meshes_;
      Build(set[static_cast<std::size_t>(k)], vertices, indices);
    }
  }
}

MeshLibrary::GpuMesh& MeshLibrary::MeshFor(const FrameScene& scene, std::size_t slot) {
  // Growing the vector can move its elements, so a reference from an earlier call must not be kept
  // across a call for a higher slot.
  if (slot >= meshes_.size()) meshes_.resize(slot + 1);
  GpuMesh& m = meshes_[slot];
  // Primitives have no asset, and the subtraction below would wrap around for their slots.
  if (slot < kPrimitiveMeshCount) return m;
  const engine::MeshAsset* asset = scene.meshAssets[slot - kPrimitiveMeshCount].get();
  // Comparing addresses is enough while the scene holds its assets, since no other mesh can then
  // take the same address.
  if (m.asset == asset) return m;
  Release(m.vao, m.vertices, m.indices, m.instances);
  m.flatFaces = BuildFlatFaces(*asset, m);
  if (!m.flatFaces) {
    std::vector<GpuVertex> vertices;
    vertices.reserve(asset->vertices.size());
    for (const engine::MeshAssetVertex& v : asset->vertices)
      vertices.push_back({v.position, v.normal, v.color});
    Build(m, vertices, asset->indices);
  }
  m.asset = asset;
  return m;
}

// Builds m so that corners can be shared although each face has its own normal and colour: these
// sit on the triangle's last vertex, the one OpenGL reads flat values from by default. Returns
// false, before touching m, when the vertices of some triangle differ in normal or colour.
bool MeshLibrary::BuildFlatFaces(const engine::MeshAsset& asset, GpuMesh& m) {
  const auto& in = asset.vertices;
  const auto same = [](const engine::MeshAssetVertex& a, const engine::MeshAssetVertex& b) {
    return a.normal == b.normal && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a;
  };
  for (std::size_t i = 0; i + 2 < asset.indices.size(); i += 3) {
    const auto& a = in[asset.indices[i]];
    if (!same(a, in[asset.indices[i + 1]]) || !same(a, in[asset.indices[i + 2]])) return false;
  }
  // Each corner once; a face's normal and colour go on a corner no other face has claimed, turned to
  // be the triangle's last (the winding stays), or on a copy of a corner when all three are claimed.
  std::map<std::array<float, 3>, std::uint32_t> corners;
  std::vector<GpuVertex> vertices;
  // Runs parallel to vertices: an entry is true once that vertex carries a face's normal and
  // colour, and both vectors must grow together.
  std::vector<bool> claimed;
  std::vector<std::uint32_t> indices;
  indices.reserve(asset.indices.size());
  const auto cornerOf = [&](engine::Vec3 p) {
    const auto [it, added] =
        corners.try_emplace({p.x, p.y, p.z}, static_cast<std::uint32_t>(vertices.size()));
    if (added) {
      // The normal and colour are placeholders until a face claims the corner. Positions match
      // only when all three floats are equal.
      vertices.push_back({p, engine::Vec3::Up(), engine::Color::White()});
      claimed.push_back(false);
    }
    return it->second;
  };
  for (std::size_t i = 0; i + 2 < asset.indices.size(); i += 3) {
    // The check above made the three vertices agree, so the first one speaks for the whole face.
    const engine::MeshAssetVertex& face = in[asset.indices[i]];
    std::uint32_t c[3];
    for (int k = 0; k < 3; ++k) c[k] = cornerOf(in[asset.indices[i + static_cast<std::size_t>(k)]].position);
    int last = -1;
    for (int k = 0; k < 3 && last < 0; ++k)
      if (!claimed[c[k]]) last = k;
    // Each triangle needs a vertex of its own, so a box with 12 triangles and 8 corners needs at
    // least 4 copies.
    if (last < 0) {
      last = 2;
      // The copy is not entered in corners, so later triangles still find the original vertex.
      c[2] = static_cast<std::uint32_t>(vertices.size());
      vertices.push_back({in[asset.indices[i + 2]].position, engine::Vec3::Up(), engine::Color::White()});
      claimed.push_back(false);
    }
    claimed[c[last]] = true;
    vertices[c[last]].normal = face.normal;
    vertices[c[last]].color = face.color;
    // Rotating the corners keeps their cyclic order: with last = 0 they are written as 1, 2, 0.
    indices.insert(indices.end(), {c[(last + 1) % 3], c[(last + 2) % 3], c[last]});
  }
  Build(m, vertices, indices);
  return true;
}

MeshLibrary::GpuMesh& MeshLibrary::LowDetailFor(const FrameScene& scene, std::size_t slot) {
  // Boxes and planes have no coarser form, so their full mesh is used.
  if (slot < kPrimitiveMeshCount) return HasLowDetail(slot) ? lowDetail_[slot] : meshes_[slot];
  if (slot >= lowDetail_.size()) lowDetail_.resize(slot + 1);
  GpuMesh& m = lowDetail_[slot];
  const engine::MeshAsset* asset = scene.meshAssets[slot - kPrimitiveMeshCount].get();
  if (m.asset == asset) return m;
  Release(m.vao, m.vertices, m.indices, m.instances);
  // This copy keeps all the triangles of the full mesh and saves only vertices. Its normals and
  // colours are placeholders, so it must not be used where shading matters.
  BuildSharedCorners(*asset, m);
  m.asset = asset;
  return m;
}

// Flat-shaded faces repeat each corner once per face; a depth-only pass needs each corner once.
void MeshLibrary::BuildSharedCorners(const engine::MeshAsset& asset, GpuMesh& m) {
  std::map<std::array<float, 3>, std::uint32_t> corners;
  std::vector<GpuVertex> vertices;
  std::vector<std::uint32_t> indices;
  indices.reserve(asset.indices.size());
  for (const std::uint32_t index : asset.indices) {
    const engine::Vec3 p = asset.vertices[index].position;
    const auto [it, added] =
        corners.try_emplace({p.x, p.y, p.z}, static_cast<std::uint32_t>(vertices.size()));
    // A flat-shaded box stored with 24 vertices comes down to 8, while its 36 indices remain.
    if (added) vertices.push_back({p, engine::Vec3::Up(), engine::Color::White()});
    indices.push_back(it->second);
  }
  Build(m, vertices, indices);
}

// Returns the far mesh for the view, or its shared-corner form for a depth pass. The result is
// nullptr for primitives, without a lookup function, or when no usable far version exists, and the
// caller then draws the near mesh.
MeshLibrary::GpuMesh* MeshLibrary::FarFor(const FrameScene& scene, std::size_t slot, bool sharedCorners) {
  if (slot < kPrimitiveMeshCount || !findFar_) return nullptr;
  if (slot >= far_.size()) far_.resize(slot + 1);
  FarVersion& f = far_[slot];
  const engine::MeshAsset* asset = scene.meshAssets[slot - kPrimitiveMeshCount].get();
  if (f.of != asset) {
    Release(f.view.vao, f.view.vertices, f.view.indices, f.view.instances);
    Release(f.map.vao, f.map.vertices, f.map.indices, f.map.instances);
    // Recorded even if the lookup finds nothing, so findFar_ runs once per asset in a slot and not
    // at every draw.
    f.of = asset;
    f.asset = findFar_(*asset);
    if (f.asset) {
      // Drawn by the same program as the near version: the same kind of faces, or not at all.
      const bool flat = MeshFor(scene, slot).flatFaces;
      if (flat && !BuildFlatFaces(*f.asset, f.view)) {
        // Dropping the asset marks the slot as having no far version, so this call and later ones
        // return nullptr.
        f.asset.reset();
      } else if (!flat) {
        std::vector<GpuVertex> vertices;
        vertices.reserve(f.asset->vertices.size());
        for (const engine::MeshAssetVertex& v : f.asset->vertices)
          vertices.push_back({v.position, v.normal, v.color});
        Build(f.view, vertices, f.asset->indices);
      }
      if (f.asset) BuildSharedCorners(*f.asset, f.map);
    }
  }
  if (!f.asset) return nullptr;
  return sharedCorners ? &f.map : &f.view;
}

float MeshLibrary::RadiusOfSlot(const FrameScene& scene, std::size_t slot) const {
  if (slot < kPrimitiveMeshCount) return 0.5f;  // the primitives are unit-sized
  return scene.meshAssets[slot - kPrimitiveMeshCount]->radius;
}

// Returns the triangles drawn since the last call, over all passes in between, and starts again
// from zero.
std::size_t MeshLibrary::TakeTriangleCount() {
  const std::size_t count = triangles_;
  triangles_ = 0;
  return count;
}

void MeshLibrary::DrawInstanced(const FrameScene& scene, std::size_t slot,
                                const std::vector<MeshInstance>& instances) {
  if (instances.empty()) return;
  Draw(MeshFor(scene, slot), instances);
}

void MeshLibrary::Draw(GpuMesh& m, const std::vector<MeshInstance>& instances) {
  if (instances.empty()) return;
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  // Giving the buffer new storage on each draw lets the driver keep the old contents for draws
  // still in progress, which matters when one mesh is drawn several times in a frame. The buffer
  // name stays the same, so the vertex array needs no update.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
               instances.data(), GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  // A box of 36 indices drawn 50 times adds 12 × 50 = 600.
  triangles_ += static_cast<std::size_t>(m.indexCount / 3) * instances.size();
}

void MeshLibrary::DrawAll(const FrameScene& scene, const MeshLists& lists, bool cullBackFaces, Detail detail,
                          Faces faces, const std::function<bool(const MeshInstance&, float radius)>& keep) {
  const engine::Vec3 eye = scene.view.position;
  for (std::size_t slot = 0; slot < lists.size(); ++slot) {
    if (lists[slot].empty()) continue;
    // Whether a loaded mesh has flat faces is known only once it is built, so this test may upload
    // it. A mesh of the other kind is left for a call with the other Faces value.
    if (faces != Faces::Any && MeshFor(scene, slot).flatFaces != (faces == Faces::Flat)) continue;
    // A plane is one-sided in the data but seen from below by a low camera.
    const bool cull = cullBackFaces && slot != static_cast<std::size_t>(PrimitiveMesh::Plane);
    // The culling state is left as the last drawn slot set it, so code that follows and depends on
    // it must set its own.
    if (cull) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    const bool low = detail == Detail::Low;
    const bool loaded = slot >= kPrimitiveMeshCount;
    GpuMesh* far = nullptr;
    GpuMesh* middle = nullptr;
    // Round primitives can choose among three versions by view, loaded meshes between two. With
    // Detail::Full both pointers stay null and the near mesh serves every instance.
    if (detail == Detail::ByView && !loaded && HasLowDetail(slot)) {
      far = &lowDetail_[slot];
      middle = &midDetail_[slot];
    } else if (detail != Detail::Full && loaded) {
      far = FarFor(scene, slot, low);  // the map's primitives are all low already
    }
    GpuMesh& near = low ? LowDetailFor(scene, slot) : MeshFor(scene, slot);
    // With nothing to choose or filter, the whole list is drawn without copying it into batches.
    if (far == nullptr && !keep) {
      Draw(near, lists[slot]);
      continue;
    }
    // The batches are members, so their storage is reused from slot to slot.
    nearBatch_.clear();
    midBatch_.clear();
    farBatch_.clear();
    const float radius = RadiusOfSlot(scene, slot);
    for (const MeshInstance& instance : lists[slot]) {
      if (keep && !keep(instance, radius)) continue;
      // The distance is measured from the camera even in the low-detail pass, so a loaded mesh
      // switches to its far version at the same distance in both.
      const ViewDetail d = far != nullptr ? DetailFor(instance, radius, eye, loaded) : ViewDetail::Full;
      (d == ViewDetail::Far                ? farBatch_
       : d == ViewDetail::Middle && middle ? midBatch_
                                           : nearBatch_)
          .push_back(instance);
    }
    // Draw returns at once for an empty batch. Each version has its own instance buffer, so the
    // batches do not overwrite one another.
    Draw(near, nearBatch_);
    if (middle != nullptr) Draw(*middle, midBatch_);
    if (far != nullptr) Draw(*far, farBatch_);
  }
}

}  // namespace app::desktop
