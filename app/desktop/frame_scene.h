#pragma once
// What one frame of the 3D view draws, gathered from the world on the CPU (scene_collector.h) and
// handed to the GL side (scene_renderer.h). The lists keep their storage from frame to frame.
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/desktop/mesh_geometry.h"
#include "engine/core/math.h"
#include "engine/media/mat4.h"
#include "engine/media/mesh_asset.h"

namespace app::desktop {

struct MeshInstance {
  engine::Mat4 model;
  engine::Color color;
  float emission = 0;
  float padding[3] = {0, 0, 0};  // keeps instances 16-byte aligned in the buffer
};

// A corner of a soft round sprite or ribbon: contact shadows, particles, trails.
struct EffectVertex {
  engine::Vec3 position;
  engine::Vec2 shape;  // −1…1 across a round sprite; 0 on ribbons
  engine::Color color;
};

struct ViewSetup {
  bool hasCamera = false;
  engine::Mat4 viewProjection;
  engine::Vec3 position;
  engine::Vec3 right, up, forward;
  float tanHalfFovY = 0.577f;
  float aspect = 9.0f / 16.0f;
  engine::Color background{0.19f, 0.30f, 0.47f, 1};
  bool postProcessing = true;
};

struct LightSetup {
  engine::Vec3 towardLight = engine::Vec3{-0.35f, 0.85f, -0.4f}.Normalized();
  engine::Vec3 color{1.0f, 0.96f, 0.9f};
};

// The world's look where no object stands (engine::Environment), or the plain default look.
struct EnvironmentSetup {
  engine::Vec3 sky{0.30f, 0.55f, 0.90f};
  engine::Vec3 horizon{0.80f, 0.88f, 0.95f};
  engine::Vec3 ground{0.55f, 0.60f, 0.52f};
  engine::Vec3 groundDetail{0.48f, 0.53f, 0.46f};
  int pattern = 0;  // engine::GroundPattern
  float fogDistance = 140;
  float groundWidth = 8;
};

// Instances per mesh slot: the primitive shapes first (indexed by PrimitiveMesh), then each loaded
// mesh in the order the scene first met it (FrameScene::meshAssets).
using MeshLists = std::vector<std::vector<MeshInstance>>;

struct FrameScene {
  FrameScene();

  ViewSetup view;
  LightSetup light;
  EnvironmentSetup environment;
  MeshLists opaque;
  MeshLists transparent;
  // Opaque meshes of screen canvases (the armory's guns): drawn over that UI, in front of the camera.
  MeshLists overUi;
  // The loaded mesh of slot kPrimitiveMeshCount + i. Slots stay from frame to frame, so each mesh
  // keeps its GPU copy; the scene holds the meshes it has met.
  std::vector<std::shared_ptr<const engine::MeshAsset>> meshAssets;
  int overUiOrder = 0;  // the highest sorting order of their canvases: canvases above cover them
  std::vector<EffectVertex> effects;      // triangles: shadows, then trails, then particles
  std::vector<EffectVertex> glowEffects;  // triangles that add light: sparks, fire, flashes
  float slowMotion = 0;                   // 0 at normal speed … 1 at the bullet's slow motion
  std::size_t culled = 0;                 // renderers outside the view this frame

  // Empties the lists; the slots stay.
  void Clear();
  std::size_t meshCount() const;
  // The slot of a loaded mesh, made on first use.
  std::size_t SlotOf(const std::shared_ptr<const engine::MeshAsset>& asset);

 private:
  std::unordered_map<const engine::MeshAsset*, std::size_t> slots_;
};

}  // namespace app::desktop
