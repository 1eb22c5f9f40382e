#pragma once
// The primitive meshes on the GPU, built once: per shape a vertex and an index buffer, and an instance
// buffer that each frame's mesh instances stream into, so every shape draws in one instanced call.
#include <array>
#include <vector>

#include "app/desktop/frame_scene.h"
#include "app/desktop/mesh_geometry.h"

namespace app::desktop {

class MeshLibrary {
 public:
  MeshLibrary() = default;
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  void Upload();
  // Streams `instances` into the shape's instance buffer and draws them all.
  void DrawInstanced(PrimitiveMesh kind, const std::vector<MeshInstance>& instances);

 private:
  struct GpuMesh {
    unsigned vao = 0, vertices = 0, indices = 0, instances = 0;
    int indexCount = 0;
  };
  std::array<GpuMesh, kPrimitiveMeshCount> meshes_{};
};

}  // namespace app::desktop
