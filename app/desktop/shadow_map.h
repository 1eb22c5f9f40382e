#pragma once
// The sun's shadows: each frame the opaque meshes are drawn, depth only, from the sun into a depth
// texture that covers the ground the camera looks at (an orthographic box that follows the view, its
// centre snapped to whole texels so edges do not crawl as the camera moves). The mesh and ground
// shaders compare against it with filtered lookups, so shadow edges come out soft.
#include <string>

#include "app/desktop/frame_scene.h"
#include "app/desktop/mesh_library.h"
#include "app/desktop/shader_program.h"
#include "engine/media/mat4.h"

namespace app::desktop {

class ShadowMap {
 public:
  static constexpr float kHalfExtent = 26;  // metres each side of the centre
  static constexpr float kDepthRange = 160;

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // `size` texels a side; false with `error` when the driver refuses the buffers or the program.
  // `refreshEvery` > 1 redraws the map only every that many frames (a software renderer's saving:
  // a moving shadow lags a frame behind its caster), sooner when the sun or the view jumps.
  bool Init(int size, std::string& error, int refreshEvery = 1);
  // Draws the scene's opaque meshes from the sun, when due. True when it drew: the shadow framebuffer
  // is then bound.
  bool Render(const FrameScene& scene, MeshLibrary& meshes);

  const engine::Mat4& lightViewProjection() const { return lightViewProjection_; }
  unsigned texture() const { return depth_; }
  int size() const { return size_; }

 private:
  ShaderProgram depthProgram_;
  unsigned framebuffer_ = 0, depth_ = 0;
  int size_ = 0;
  int refreshEvery_ = 1;
  int framesSinceDrawn_ = 0;
  bool drawn_ = false;
  engine::Vec3 drawnCentre_, drawnToward_;
  engine::Mat4 lightViewProjection_;
};

}  // namespace app::desktop
