#pragma once
// A mesh loaded from a glTF 2.0 binary file (.glb): rigid triangles with normals and vertex colours,
// in the game's axes and metres. Content names it by path in a MeshRenderer
// ({"type": "MeshRenderer", "mesh": "meshes/head.glb"}); each file is loaded once per content folder
// and shared by every renderer that draws it. Headless builds use its bounds (culling, projections,
// picture tests) without a GPU; the desktop renderer uploads it once.
//
// glTF is right-handed with +y up and the asset's front toward +z; the game is left-handed with the
// same up and forward, so the loader mirrors x and turns the triangles round (outward faces keep
// Cross(b − a, c − a) pointing out). Every triangle primitive of the default scene's nodes is merged
// into one mesh, node transforms applied. A primitive without normals gets smooth ones computed from
// its triangles; one without COLOR_0 is white, so the material colour shows as it is.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct MeshAssetVertex {
  Vec3 position;
  Vec3 normal;
  Color color;
};

class MeshAsset {
 public:
  static constexpr std::string_view kResourceKind = "mesh";

  std::string name;  // the content path, "meshes/head.glb"
  std::vector<MeshAssetVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  Vec3 boundsMin, boundsMax;           // the box around every vertex, in the mesh's own axes
  float radius = 0;                    // the farthest vertex from the mesh's origin

  const std::string& ResourceName() const { return name; }
  Vec3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
  Vec3 boundsSize() const { return boundsMax - boundsMin; }
};

// Parses the bytes of a .glb file. A file that is not glTF, is cut short, or holds no triangles is a
// ContentError naming `label`.
std::shared_ptr<MeshAsset> ParseGlb(std::string_view bytes, const std::string& label);
// ParseGlb on the file's bytes; a missing file is "no mesh '<label>'".
std::shared_ptr<MeshAsset> LoadMeshAsset(const std::filesystem::path& file, const std::string& label);

}  // namespace engine
