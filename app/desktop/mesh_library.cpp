#include "app/desktop/mesh_library.h"

#include <cstddef>

#include <epoxy/gl.h>

namespace app::desktop {
namespace {

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

MeshLibrary::~MeshLibrary() {
  for (GpuMesh& m : meshes_) {
    if (m.vao == 0) continue;
    glDeleteVertexArrays(1, &m.vao);
    const GLuint buffers[3] = {m.vertices, m.indices, m.instances};
    glDeleteBuffers(3, buffers);
  }
}

void MeshLibrary::Upload() {
  for (int k = 0; k < kPrimitiveMeshCount; ++k) {
    const MeshGeometry geometry = BuildPrimitive(static_cast<PrimitiveMesh>(k));
    GpuMesh& m = meshes_[static_cast<std::size_t>(k)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);

    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));

    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint16_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(geometry.indices.size());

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
  }
  glBindVertexArray(0);
}

void MeshLibrary::DrawInstanced(PrimitiveMesh kind, const std::vector<MeshInstance>& instances) {
  if (instances.empty()) return;
  const GpuMesh& m = meshes_[static_cast<std::size_t>(kind)];
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
               instances.data(), GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(instances.size()));
}

}  // namespace app::desktop
