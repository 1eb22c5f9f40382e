#pragma once
// The meshes on the GPU: the primitive shapes, built at start-up, and each loaded mesh, uploaded the
// first time a frame draws it. Per mesh a vertex and an index buffer, and an instance buffer that each
// frame's instances stream into, so every mesh draws in one instanced call. Vertices carry a colour
// (white on the primitives) that the instance colour multiplies.
#include <cstddef>
#include <functional>
#include <memory>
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

  // Finds the far version of a loaded mesh (mesh_detail.h), or nullptr when it has none. Asked once
  // per mesh, when it is first drawn.
  using FarFinder = std::function<std::shared_ptr<const engine::MeshAsset>(const engine::MeshAsset&)>;
  void SetFarFinder(FarFinder finder) { findFar_ = std::move(finder); }

  void Upload();
  // Streams `instances` into the slot's instance buffer and draws them all; a loaded mesh's slot
  // (scene.meshAssets) is uploaded on its first draw.
  void DrawInstanced(const FrameScene& scene, std::size_t slot, const std::vector<MeshInstance>& instances);
  enum class Detail {
    Full,
    Low,     // the sun's map: depth only, on texels coarser than the finer rings; far loaded meshes
             // (from the view) draw their far version
    ByView,  // shapes about a dozen pixels in radius or smaller draw the low-detail or far version
  };
  enum class Faces {
    Any,
    Smooth,  // the primitives and loaded meshes whose corners carry their own normals
    Flat,    // loaded meshes with one normal and colour per face, on each triangle's last corner
  };
  // Every slot of `lists` (of the kind of `faces`), culling back faces except on the (one-sided) plane.
  // With `keep`, only the instances it accepts draw (the sun's map leaves out those outside it).
  void DrawAll(const FrameScene& scene, const MeshLists& lists, bool cullBackFaces,
               Detail detail = Detail::ByView, Faces faces = Faces::Any,
               const std::function<bool(const MeshInstance&, float radius)>& keep = {});

  // Triangles drawn by DrawAll since the last call (all instances): what the view and map cost.
  std::size_t TakeTriangleCount();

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
  // The far version of a loaded mesh's slot, in the view (`sharedCorners` false, with the near
  // version's kind of faces) or in the sun's map; nullptr when it has none.
  GpuMesh* FarFor(const FrameScene& scene, std::size_t slot, bool sharedCorners);
  static void BuildSharedCorners(const engine::MeshAsset& asset, GpuMesh& m);
  float RadiusOfSlot(const FrameScene& scene, std::size_t slot) const;
  // Shares the corners of a mesh whose faces each have one normal and colour; false for any other.
  static bool BuildFlatFaces(const engine::MeshAsset& asset, GpuMesh& m);
  void Draw(GpuMesh& m, const std::vector<MeshInstance>& instances);

  struct FarVersion {
    const engine::MeshAsset* of = nullptr;  // the loaded mesh it stands in for
    std::shared_ptr<const engine::MeshAsset> asset;
    GpuMesh view, map;
  };

  std::vector<GpuMesh> meshes_;     // by slot
  std::vector<GpuMesh> lowDetail_;  // by slot: coarser round shapes, loaded meshes with shared corners
  std::vector<GpuMesh> midDetail_;  // by primitive: the round shapes a few dozen pixels across
  std::vector<FarVersion> far_;     // by slot: loaded meshes' far versions
  FarFinder findFar_;
  std::vector<MeshInstance> nearBatch_, midBatch_, farBatch_;  // reused each frame: no allocation once grown
  std::size_t triangles_ = 0;
};

}  // namespace app::desktop
