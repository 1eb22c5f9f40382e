#pragma once
// One frame of the game on screen: gathers the world's 3D scene and UI on the CPU, then draws them off
// screen (the 3D view and the UI inside the letterboxed 9:16 screen, dark bars beside it), ready to be
// shown in the window or saved as a screenshot. Needs a current OpenGL 3.3 context for its whole life.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/font_atlas.h"
#include "app/desktop/frame_scene.h"
#include "app/desktop/render_target.h"
#include "app/desktop/scene_collector.h"
#include "app/desktop/scene_renderer.h"
#include "app/desktop/ui_collector.h"
#include "app/desktop/ui_draw_list.h"
#include "app/desktop/ui_renderer.h"
#include "engine/ui/letterbox.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app::desktop {

class PresentThread;

// Where the time of the last frame went (seconds of the main thread).
struct RenderStats {
  double collectSeconds = 0;  // CPU: walking the world, culling, batching, UI layout
  double drawSeconds = 0;     // issuing the OpenGL calls
  std::size_t meshes = 0;
  std::size_t culled = 0;
  std::size_t uiBatches = 0;
  std::size_t uiVertices = 0;
  std::size_t effectVertices = 0;
  std::size_t triangles = 0;  // of meshes, in the view and the sun's map (when it was redrawn)
};

class FrameRenderer {
 public:
  // Bakes the font and builds the GL resources; nullptr with `error` set when either fails.
  static std::unique_ptr<FrameRenderer> Create(const std::filesystem::path& contentDir, std::string& error);
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // The window's drawable size in pixels; the frame is letterboxed into it.
  bool SetOutputSize(int width, int height);
  void Render(const engine::World& world);
  void PresentToWindow() { target_.PresentToWindow(); }
  // Whether the frame can be shown by another context instead (present_thread.h): it is drawn into
  // a texture and smoothed on the way to the window.
  bool CanShowFromTexture() const { return target_.frameTexture() != 0; }
  // Hands the drawn frame to `presenter` and draws the next one into the other texture.
  void ShowWith(PresentThread& presenter);
  void ReadPixels(std::vector<std::uint8_t>& rgba) { target_.ReadPixels(rgba); }
  int width() const { return target_.width(); }
  int height() const { return target_.height(); }

  const RenderStats& stats() const { return stats_; }
  const FrameScene& scene() const { return scene_; }
  const UiDrawList& ui() const { return ui_; }
  const engine::Letterbox& letterbox() const { return box_; }

 private:
  FrameRenderer(FontAtlas font, const std::filesystem::path& contentDir);

  FontAtlas font_;
  SceneCollector sceneCollector_;
  UiCollector uiCollector_;
  FrameScene scene_;
  UiDrawList ui_;
  SceneRenderer sceneRenderer_;
  UiRenderer uiRenderer_;
  RenderTarget target_;
  engine::Letterbox box_{engine::kReferenceSize};
  RenderStats stats_;
  std::vector<engine::GameObject*> roots_;
};

}  // namespace app::desktop
