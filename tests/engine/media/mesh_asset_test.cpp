// The glTF mesh loader: positions, normals and colours come into the game's left-handed axes with
// faces still outward; files that are not glTF, are cut short, are missing or hold no triangles are
// content errors naming the file; normals are made when the file has none; bounds cover the mesh.
#include "engine/media/mesh_asset.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/content_error.h"
#include "tests/engine/media/glb_test_file.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

using media_test::GlbTriangles;
using media_test::MakeGlb;

// A right triangle in the xy plane facing glTF's +z (counter-clockwise seen from +z).
GlbTriangles FacingFront() {
  GlbTriangles t;
  t.positions = {0, 0, 0, 1, 0, 0, 0, 2, 0};
  t.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  t.colors = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128};
  t.indices = {0, 1, 2};
  return t;
}

std::string ErrorOf(const std::string& bytes) {
  try {
    ParseGlb(bytes, "meshes/test.glb");
  } catch (const ContentError& e) {
    return e.what();
  }
  return "(loaded)";
}

TEST(MeshAssetTest, AGoodFileComesIntoTheGamesAxesWithItsFacesOutwardAndItsColours) {
  const auto mesh = ParseGlb(MakeGlb(FacingFront()), "meshes/test.glb");
  EXPECT_EQ(mesh->name, "meshes/test.glb");
  ASSERT_EQ(mesh->vertices.size(), 3u);
  ASSERT_EQ(mesh->indices.size(), 3u);
  // x is mirrored; the front still faces +z, and the turned-round triangle says so too.
  EXPECT_EQ(mesh->vertices[1].position, (Vec3{-1, 0, 0}));
  EXPECT_EQ(mesh->vertices[2].position, (Vec3{0, 2, 0}));
  const Vec3 a = mesh->vertices[mesh->indices[0]].position;
  const Vec3 b = mesh->vertices[mesh->indices[1]].position;
  const Vec3 c = mesh->vertices[mesh->indices[2]].position;
  EXPECT_GT(Cross(b - a, c - a).z, 0);
  EXPECT_EQ(mesh->vertices[0].normal, (Vec3{0, 0, 1}));
  EXPECT_EQ(mesh->vertices[0].color, (Color{1, 0, 0, 1}));
  EXPECT_NEAR(mesh->vertices[2].color.a, 128 / 255.0f, 1e-6f);
  // The box and the radius around every vertex.
  EXPECT_EQ(mesh->boundsMin, (Vec3{-1, 0, 0}));
  EXPECT_EQ(mesh->boundsMax, (Vec3{0, 2, 0}));
  EXPECT_FLOAT_EQ(mesh->radius, 2);
}

TEST(MeshAssetTest, NodeTransformsMoveTheMeshAndMissingColoursAreWhite) {
  GlbTriangles t = FacingFront();
  t.colors.clear();
  t.translation = {1, 0.5, 3};
  const auto mesh = ParseGlb(MakeGlb(t), "meshes/moved.glb");
  EXPECT_EQ(mesh->boundsMin, (Vec3{-2, 0.5f, 3}));
  EXPECT_EQ(mesh->boundsMax, (Vec3{-1, 2.5f, 3}));
  for (const MeshAssetVertex& v : mesh->vertices) EXPECT_EQ(v.color, Color::White());
}

TEST(MeshAssetTest, AFileWithoutNormalsGetsThemFromItsTriangles) {
  GlbTriangles t;
  // Two triangles of a square on the ground, wound to face up in glTF, without indices.
  t.positions = {0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0};
  const auto mesh = ParseGlb(MakeGlb(t), "meshes/flat.glb");
  ASSERT_EQ(mesh->vertices.size(), 6u);
  for (const MeshAssetVertex& v : mesh->vertices) {
    EXPECT_NEAR(v.normal.x, 0, 1e-6f);
    EXPECT_NEAR(v.normal.y, 1, 1e-6f);
    EXPECT_NEAR(v.normal.z, 0, 1e-6f);
  }
}

TEST(MeshAssetTest, BrokenFilesAreContentErrorsNamingTheFile) {
  const std::string good = MakeGlb(FacingFront());
  GlbTriangles outOfRange = FacingFront();
  outOfRange.indices = {0, 1, 7};
  GlbTriangles empty = FacingFront();
  empty.positions.clear();
  empty.normals.clear();
  empty.colors.clear();
  empty.indices.clear();
  std::string lying = good;  // the header claims more bytes than the chunks hold
  lying.resize(lying.size() - 8);
  lying.replace(8, 4, good.substr(8, 4));
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"garbage", "this is not a mesh at all", "not a glTF binary"},
      {"empty", "", "not a glTF binary"},
      {"cut in half", good.substr(0, good.size() / 2), "cut short"},
      {"chunk cut short", lying, "cut short"},
      {"index past the vertices", MakeGlb(outOfRange), "index points past"},
      {"no triangles", MakeGlb(empty), "meshes/test.glb"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.bytes);
    EXPECT_NE(error.find("meshes/test.glb"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

TEST(MeshAssetTest, AMissingFileIsNamed) {
  torvex_test::ScratchDir dir("torvex-mesh");
  try {
    LoadMeshAsset(dir.path() / "meshes/none.glb", "meshes/none.glb");
    FAIL() << "a missing file loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("no mesh 'meshes/none.glb'"), std::string::npos) << e.what();
  }
  std::ofstream(dir.path() / "good.glb", std::ios::binary) << MakeGlb(FacingFront());
  EXPECT_EQ(LoadMeshAsset(dir.path() / "good.glb", "good.glb")->indices.size(), 3u);
}

}  // namespace
}  // namespace engine
