// Which version of a mesh an instance draws, and the far versions the content ships for the
// character limbs: the same figure with fewer triangles.
#include "app/desktop/mesh_detail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "engine/media/mesh_asset.h"

namespace app::desktop {
namespace {

using engine::Vec3;

TEST(MeshDetailTest, TheFarVersionLivesInAFarFolderBesideTheMesh) {
  const struct {
    const char* name;
    const char* far;
  } cases[] = {
      {"meshes/head.glb", "meshes/far/head.glb"},
      {"head.glb", "far/head.glb"},
      {"a/b/shin.glb", "a/b/far/shin.glb"},
      {"meshes/far/head.glb", ""},  // already the far version
      {"far/head.glb", ""},
      {"meshes/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FarVersionPath(c.name), c.far) << c.name;
}

TEST(MeshDetailTest, DetailFollowsTheSizeOnScreenNotTheDistanceAlone) {
  const struct {
    const char* what;
    float meshRadius, scale, distance;
    bool loaded;
    ViewDetail expected;
  } cases[] = {
      {"a unit sphere near the eye", 0.5f, 1, 5, false, ViewDetail::Full},
      {"a unit sphere down the street", 0.5f, 1, 20, false, ViewDetail::Middle},
      {"a unit sphere at the horizon", 0.5f, 1, 50, false, ViewDetail::Far},
      {"a big sphere down the street", 0.5f, 3, 20, false, ViewDetail::Full},
      {"a head in the first row", 0.17f, 1, 5, true, ViewDetail::Full},
      {"a head in the horde", 0.17f, 1, 10, true, ViewDetail::Far},
      {"a loaded mesh has no middle version", 0.5f, 1, 15, true, ViewDetail::Full},
  };
  for (const auto& c : cases) {
    MeshInstance instance;
    const Vec3 at{1, 2, 3};
    instance.model = engine::Mat4::TRS(at + Vec3{0, 0, c.distance}, engine::Quat::Identity(),
                                       Vec3{c.scale, c.scale * 0.5f, c.scale * 0.25f});
    EXPECT_EQ(DetailFor(instance, c.meshRadius, at, c.loaded), c.expected) << c.what;
  }
}

// Every limb of the figures has a far version with at most half its triangles, the same size
// (within two and a half centimetres: the ears go) and no colour the near one does not have.
TEST(MeshDetailTest, EveryLimbHasACheaperFarVersionOfTheSameShapeAndColours) {
  const std::filesystem::path meshes = std::filesystem::path(TORVEX_SOURCE_DIR) / "content";
  const char* limbs[] = {"head", "torso", "hips", "upper_arm", "forearm", "hand", "thigh", "shin"};
  for (const char* limb : limbs) {
    SCOPED_TRACE(limb);
    const std::string name = std::string("meshes/") + limb + ".glb";
    const auto near = engine::LoadMeshAsset(meshes / name, name);
    const auto far = engine::LoadMeshAsset(meshes / FarVersionPath(name), FarVersionPath(name));
    EXPECT_LE(far->indices.size() * 2, near->indices.size());
    const Vec3 lo = far->boundsMin - near->boundsMin, hi = far->boundsMax - near->boundsMax;
    for (const float d : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}) EXPECT_LT(std::abs(d), 0.025f);
    const auto colours = [](const engine::MeshAsset& mesh) {
      std::set<std::tuple<float, float, float>> out;
      for (const auto& v : mesh.vertices) out.insert({v.color.r, v.color.g, v.color.b});
      return out;
    };
    const auto nearColours = colours(*near);
    for (const auto& c : colours(*far))
      EXPECT_TRUE(nearColours.count(c)) << std::get<0>(c) << " " << std::get<1>(c) << " " << std::get<2>(c);
  }
}

}  // namespace
}  // namespace app::desktop
