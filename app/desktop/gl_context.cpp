/*
 * Creates an OpenGL context for a window, settles its swap interval and wraps it in an object that
 * deletes it. The window is held by reference, so it must outlive the context.
 */
#include "app/desktop/gl_context.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/desktop/window.h"

namespace app::desktop {

std::unique_ptr<GlContext> GlContext::Create(Window& window, std::string& error, bool vsync) {
  SDL_GLContext context = SDL_GL_CreateContext(window.handle());
  if (context == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  // The version comes as major × 10 + minor, so 3.3 is 33. It is read from the current context,
  // which SDL has just made current.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available";
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  // Adaptive vsync first (a late frame tears rather than halving the rate), then plain vsync.
  bool synced = false;
  if (vsync) synced = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  if (!synced) SDL_GL_SetSwapInterval(0);
  std::unique_ptr<GlContext> gl(new GlContext(window, context));
  gl->vsync_ = synced;
  if (const GLubyte* name = glGetString(GL_RENDERER)) gl->renderer_ = reinterpret_cast<const char*>(name);
  return gl;
}

GlContext::~GlContext() { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_)); }

void GlContext::SwapBuffers() { SDL_GL_SwapWindow(window_.handle()); }

bool DisplayAvailable() {
  std::string error;
  WindowSettings probe;
  probe.width = 16;
  probe.height = 16;
  probe.hidden = true;
  std::unique_ptr<Window> window = Window::Open(probe, error);
  if (!window) return false;
  // The temporary context is destroyed at the end of this statement, before the window it refers
  // to.
  return GlContext::Create(*window, error) != nullptr;
}

}  // namespace app::desktop
