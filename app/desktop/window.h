#pragma once
// The game's window: SDL video, an OpenGL-capable resizable window (portrait 540×960 by default). It
// owns the SDL video subsystem for as long as it lives.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"

struct SDL_Window;

namespace app::desktop {

struct WindowSettings {
  std::string title = "Torvex";
  int width = 540;
  int height = 960;
  bool hidden = false;  // a probe window that is never shown
};

class Window {
 public:
  // nullptr and `error` set when there is no display or no OpenGL-capable visual.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* handle() const { return window_; }
  // In the units the platform reports the mouse in.
  engine::Vec2 size() const;
  // In framebuffer pixels (larger than size() on high-density screens).
  engine::Vec2 drawableSize() const;
  std::uint32_t id() const;

 private:
  explicit Window(SDL_Window* window) : window_(window) {}
  SDL_Window* window_;
};

}  // namespace app::desktop
