#pragma once
// Shows finished frames from a thread of its own, with a second OpenGL context that shares the
// frame's textures: the edge smoothing into the window and the copy to the screen run there while
// the main thread steps the game and sends the next frame.
//
// For software renderers (Mesa's llvmpipe): the main thread used to wait, at the end of every frame,
// for the view to be drawn, smoothed and copied to the window before it could step the game again.
// Here it hands the drawn frame over and goes on; without vsync it may hand over a second frame
// before the first is on screen, so the view of one frame is drawn while the one before is being
// copied to the window. The picture is the same: the same FXAA program reads the same frame.
//
// Fences order the two contexts: the main context's fence tells this thread the frame is drawn, and
// this thread's fence tells the main context when a texture has been read and may be drawn again.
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
  // The frames handed over and not yet on screen, at most: one with vsync (the swap waits for the
  // display; a second frame would only add a frame of delay), two without.
  static constexpr int kMostPendingWithVsync = 1;
  static constexpr int kMostPending = 2;
  // Textures the main context draws into in turn: the pending frames and the one being drawn.
  static constexpr int kFrameTextures = kMostPending + 1;

  // Call with the main context current on this thread (it stays current). nullptr with `error` set
  // when the driver gives no shared context.
  static std::unique_ptr<PresentThread> Start(Window& window, bool vsync, std::string& error);
  ~PresentThread();
  PresentThread(const PresentThread&) = delete;
  PresentThread& operator=(const PresentThread&) = delete;

  // Shows `texture` (width × height, drawn by the main context) once the main context's commands so
  // far are done. Waits while as many frames as may be are still on their way.
  void Show(unsigned texture, int width, int height);
  // Makes the main context wait, before it draws into `texture` again, until the last frame that
  // showed it has been read.
  void WaitUntilRead(unsigned texture);
  // Returns once every frame given is on screen (before the frame's textures are remade).
  void WaitUntilShown();

 private:
  struct Job {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
    void* drawn = nullptr;  // GLsync of the main context: the frame is drawn
  };
  // This thread's fence (GLsync) after reading a texture, for WaitUntilRead.
  struct Read {
    unsigned texture = 0;
    void* done = nullptr;
  };

  PresentThread(Window& window, void* context, bool vsync);
  void Run();
  void Serve(ShaderProgram& smoothing, unsigned vao);
  // The slot of `texture`'s fence: its own, else a free one. Call with mutex_ held.
  Read* SlotFor(unsigned texture);

  Window& window_;
  void* context_;  // SDL_GLContext of this thread
  bool vsync_;
  int mostPending_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::array<Job, kMostPending> jobs_{};  // a ring: jobs_[first_] is shown next
  int first_ = 0;
  int queued_ = 0;   // handed over, not yet taken
  int pending_ = 0;  // handed over, not yet on screen (the one being shown counted)
  bool stop_ = false;
  bool failed_ = false;  // the thread's context could not be made current or its program built
  bool started_ = false;
  std::array<Read, kFrameTextures> reads_{};
  std::thread thread_;
};

}  // namespace app::desktop
