#include "app/desktop/mesh_library.h"

#include <cstddef>

#include <epoxy/gl.h>

namespace app::desktop {
namespace {

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void Release(unsigned& vao, unsigned& vertices, unsigned& indices, unsigned& instances) {
  if (vao == 0) return;
  glDeleteVertexArrays(1, &vao);
  const GLuint buffers[3] = {vertices, indices, instances};
  glDeleteBuffers(3, buffers);
  vao = vertices = indices = instances = 0;
}

}  // namespace

MeshLibrary::~MeshLibrary() {
  for (GpuMesh& m : meshes_) Release(m.vao, m.vertices, m.indices, m.instances);
}

void MeshLibrary::Build(GpuMesh& m, const std::vector<GpuVertex>& vertices,
                        const std::vector<std::uint32_t>& indices) {
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);

  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, color)));

  glGenBuffers(1, &m.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<int>(indices.size());

  glGenBuffers(1, &m.instances);
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(2 + column);
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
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
  glBindVertexArray(0);
}

void MeshLibrary::Upload() {
  meshes_.resize(kPrimitiveMeshCount);
  for (int k = 0; k < kPrimitiveMeshCount; ++k) {
    const MeshGeometry geometry = BuildPrimitive(static_cast<PrimitiveMesh>(k));
    std::vector<GpuVertex> vertices;
    vertices.reserve(geometry.vertices.size());
    for (const MeshVertex& v : geometry.vertices)
      vertices.push_back({v.position, v.normal, engine::Color::White()});
    const std::vector<std::uint32_t> indices(geometry.indices.begin(), geometry.indices.end());
    Build(meshes_[static_cast<std::size_t>(k)], vertices, indices);
  }
}

MeshLibrary::GpuMesh& MeshLibrary::MeshFor(const FrameScene& scene, std::size_t slot) {
  if (slot >= meshes_.size()) meshes_.resize(slot + 1);
  GpuMesh& m = meshes_[slot];
  if (slot < kPrimitiveMeshCount) return m;
  const engine::MeshAsset* asset = scene.meshAssets[slot - kPrimitiveMeshCount].get();
  if (m.asset == asset) return m;
  Release(m.vao, m.vertices, m.indices, m.instances);
  std::vector<GpuVertex> vertices;
  vertices.reserve(asset->vertices.size());
  for (const engine::MeshAssetVertex& v : asset->vertices)
    vertices.push_back({v.position, v.normal, v.color});
  Build(m, vertices, asset->indices);
  m.asset = asset;
  return m;
}

void MeshLibrary::DrawInstanced(const FrameScene& scene, std::size_t slot,
                                const std::vector<MeshInstance>& instances) {
  if (instances.empty()) return;
  GpuMesh& m = MeshFor(scene, slot);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
               instances.data(), GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instances.size()));
}

void MeshLibrary::DrawAll(const FrameScene& scene, const MeshLists& lists, bool cullBackFaces) {
  for (std::size_t slot = 0; slot < lists.size(); ++slot) {
    if (lists[slot].empty()) continue;
    // A plane is one-sided in the data but seen from below by a low camera.
    const bool cull = cullBackFaces && slot != static_cast<std::size_t>(PrimitiveMesh::Plane);
    if (cull) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    DrawInstanced(scene, slot, lists[slot]);
  }
}

}  // namespace app::desktop
