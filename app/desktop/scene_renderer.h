#pragma once
// Draws a FrameScene: the sun's shadow map first (DrawShadows), then the sky gradient, the endless ground,
// lit primitive meshes (opaque, then see-through), both shadowed by the sun, contact shadows, trails and
// particles. Every pass applies the slow-motion grade to what it writes (a post-process look: a camera
// with postProcessing off shows none).
#include <array>
#include <filesystem>
#include <string>

#include "app/desktop/frame_scene.h"
#include "app/desktop/mesh_library.h"
#include "app/desktop/shader_program.h"
#include "app/desktop/shadow_map.h"

namespace app::desktop {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the programs and uploads the meshes; false with `error` when the driver refuses them.
  // Far versions of loaded meshes are read from `contentDir` when first needed.
  bool Init(const std::filesystem::path& contentDir, std::string& error);
  // Triangles of meshes drawn since the last call, the sun's map included.
  std::size_t TakeTriangleCount() { return meshes_.TakeTriangleCount(); }
  // The sun's map, into its own framebuffer (it leaves the framebuffer and viewport changed): before
  // the view's framebuffer is bound and cleared, so a software renderer draws the view in one go
  // instead of first finishing a cleared view to switch to the map.
  void DrawShadows(const FrameScene& scene);
  // Into the bound framebuffer, inside the current viewport; the shadows drawn first.
  void Draw(const FrameScene& scene);
  // The meshes of screen canvases, after the UI: over it and over the level.
  void DrawOverUi(const FrameScene& scene);

 private:
  void DrawSky(const FrameScene& scene);
  void DrawGround(const FrameScene& scene);
  void UseMeshProgram(const FrameScene& scene, ShaderProgram& program);
  // The smooth-shaded meshes, then the flat-shaded ones with their own program.
  void DrawMeshes(const FrameScene& scene, const MeshLists& lists, float grade);
  // The slow-motion grade's uniforms of one program: `strength` 0 leaves colours as they are.
  void SetGrade(ShaderProgram& program, float strength) const;
  void DrawOpaqueMeshes(const FrameScene& scene);
  void DrawTransparentMeshes(const FrameScene& scene);
  void DrawEffects(const FrameScene& scene);

  ShaderProgram sky_, mesh_, flatMesh_, effect_;
  std::array<ShaderProgram, 4> ground_;  // one per engine::GroundPattern
  MeshLibrary meshes_;
  ShadowMap shadows_;
  std::array<float, 4> viewport_{0, 0, 1, 1};  // the frame's view: its corner, 1 / its size
  float grade_ = 0;                            // this frame's slow-motion grade
  unsigned emptyVao_ = 0;                      // full-screen passes make their vertices from gl_VertexID
  unsigned effectVao_ = 0, effectBuffer_ = 0;
};

}  // namespace app::desktop
