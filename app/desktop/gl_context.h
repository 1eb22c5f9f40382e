#pragma once
// An OpenGL 3.3 core context on a window (function pointers through libepoxy). With vsync the swap
// waits for the display, so an idle screen costs little; without it (for measuring) the frame loop
// paces itself.
#include <memory>
#include <string>

namespace app::desktop {

class Window;

class GlContext {
 public:
  // nullptr and `error` set when the driver cannot give OpenGL 3.3.
  static std::unique_ptr<GlContext> Create(Window& window, std::string& error, bool vsync = false);
  bool vsync() const { return vsync_; }
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void SwapBuffers();
  // "llvmpipe (LLVM 15.0.6, 256 bits)" and the like.
  const std::string& renderer() const { return renderer_; }

 private:
  GlContext(Window& window, void* context) : window_(window), context_(context) {}
  Window& window_;
  void* context_;
  std::string renderer_;
  bool vsync_ = false;
};

// Whether a window with an OpenGL 3.3 context can be opened here (`torvex play --check-display`).
bool DisplayAvailable();

}  // namespace app::desktop
