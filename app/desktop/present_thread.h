#pragma once
// Shows finished frames from a thread of its own, with a second OpenGL context that shares the
// frame's texture: the edge smoothing into the window and the swap run there while the main thread
// steps the game and sends the next frame.
//
// For software renderers (Mesa's llvmpipe): there every flush waits for the drawing threads, so the
// thread that sends a frame also waits for it to be drawn. On one thread the game's step, the
// vertex work of the next frame, the smoothing of the last one and the copy to the window take
// turns; here the smoothing and the copy overlap the rest. The picture is the same: the same FXAA
// program reads the same frame.
//
// Fences order the two contexts: the main context's fence tells this thread the frame is drawn, and
// this thread's fence tells the main context when the texture has been read and may be drawn again.
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace app::desktop {

class ShaderProgram;
class Window;

class PresentThread {
 public:
  // Call with the main context current on this thread (it stays current). nullptr with `error` set
  // when the driver gives no shared context.
  static std::unique_ptr<PresentThread> Start(Window& window, bool vsync, std::string& error);
  ~PresentThread();
  PresentThread(const PresentThread&) = delete;
  PresentThread& operator=(const PresentThread&) = delete;

  // Shows `texture` (width × height, drawn by the main context) once the main context's commands so
  // far are done. Waits for the frame before it to be on screen first.
  void Show(unsigned texture, int width, int height);
  // Makes the main context wait, before it draws into `texture` again, until the last frame that
  // showed it has been read.
  void WaitUntilRead(unsigned texture);
  // Returns once the last frame given is on screen (before the frame's textures are remade).
  void WaitUntilShown();

 private:
  struct Job {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
    void* drawn = nullptr;  // GLsync of the main context: the frame is drawn
  };

  PresentThread(Window& window, void* context, bool vsync);
  void Run();
  void Serve(ShaderProgram& smoothing, unsigned vao);
  void WaitForIdle(std::unique_lock<std::mutex>& lock);

  Window& window_;
  void* context_;  // SDL_GLContext of this thread
  bool vsync_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Job job_;
  bool busy_ = false;
  bool stop_ = false;
  bool failed_ = false;  // the thread's context could not be made current or its program built
  bool started_ = false;
  // This thread's fence (GLsync) after reading each texture it showed last, for WaitUntilRead: the
  // main context draws into two in turn.
  struct Read {
    unsigned texture = 0;
    void* done = nullptr;
  };
  std::array<Read, 2> reads_{};
  std::thread thread_;
};

}  // namespace app::desktop
