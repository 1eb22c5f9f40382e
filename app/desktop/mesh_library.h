#pragma once
// The meshes on the GPU: the primitive shapes, built at start-up, and each loaded mesh, uploaded the
// first time a frame draws it. Per mesh a vertex and an index buffer, and an instance buffer that each
// frame's instances stream into, so every mesh draws in one instanced call. Vertices carry a colour
// (white on the primitives) that the instance colour multiplies.
#include <cstddef>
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
  // Streams `instances` into the slot's instance buffer and draws them all; a loaded mesh's slot
  // (scene.meshAssets) is uploaded on its first draw.
  void DrawInstanced(const FrameScene& scene, std::size_t slot, const std::vector<MeshInstance>& instances);
  enum class Detail {
    Full,
    Low,     // the sun's map: depth only, on texels coarser than the finer rings
    ByView,  // round shapes about a dozen pixels in radius or smaller draw the low-detail version
  };
  enum class Faces {
    Any,
    Smooth,  // the primitives and loaded meshes whose corners carry their own normals
    Flat,    // loaded meshes with one normal and colour per face, on each triangle's last corner
  };
  // Every slot of `lists` (of the kind of `faces`), culling back faces except on the (one-sided) plane.
  void DrawAll(const FrameScene& scene, const MeshLists& lists, bool cullBackFaces,
               Detail detail = Detail::ByView, Faces faces = Faces::Any);

 private:
  struct GpuMesh {
    const engine::MeshAsset* asset = nullptr;  // the loaded mesh it holds; nullptr for a primitive
    unsigned vao = 0, vertices = 0, indices = 0, instances = 0;
    int indexCount = 0;
    bool flatFaces = false;
  };
  struct GpuVertex {
    engine::Vec3 position;
    engine::Vec3 normal;
    engine::Color color;
  };
  static void Build(GpuMesh& m, const std::vector<GpuVertex>& vertices,
                    const std::vector<std::uint32_t>& indices);
  GpuMesh& MeshFor(const FrameScene& scene, std::size_t slot);
  GpuMesh& LowDetailFor(const FrameScene& scene, std::size_t slot);
  // Shares the corners of a mesh whose faces each have one normal and colour; false for any other.
  static bool BuildFlatFaces(const engine::MeshAsset& asset, GpuMesh& m);
  void Draw(GpuMesh& m, const std::vector<MeshInstance>& instances);

  std::vector<GpuMesh> meshes_;     // by slot
  std::vector<GpuMesh> lowDetail_;  // by slot: coarser round shapes, loaded meshes with shared corners
  std::vector<MeshInstance> nearBatch_, farBatch_;  // reused each frame: no allocation once grown
};

}  // namespace app::desktop
