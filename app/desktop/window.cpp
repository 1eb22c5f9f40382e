/*
 * Opens an SDL window fit for an OpenGL 3.3 core context and ties the video subsystem to its
 * lifetime. SDL counts subsystem starts, so the quit in the destructor, or on a failed creation,
 * balances the one start made in Open.
 */
#include "app/desktop/window.h"

#include <SDL.h>

namespace app::desktop {

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // The pixel format is chosen with the window, so the context's wishes come first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  // A hidden window is not made resizable.
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  if (window == nullptr) {
    // The message is copied before the subsystem quits, while it still describes the failed
    // creation.
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() {
  // The window has to go before the subsystem that made it.
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Vec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

std::uint32_t Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace app::desktop
