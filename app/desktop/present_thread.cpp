#include "app/desktop/present_thread.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/desktop/shader_program.h"
#include "app/desktop/shader_sources.h"
#include "app/desktop/window.h"

namespace app::desktop {

namespace {

// SDL skips a switch to the context it believes current; after a failed context creation that belief
// can be wrong, so the main context is let go and taken again.
bool TakeBack(Window& window, SDL_GLContext main, std::string& error) {
  SDL_GL_MakeCurrent(window.handle(), nullptr);
  if (SDL_GL_MakeCurrent(window.handle(), main) == 0) return true;
  error = SDL_GetError();
  return false;
}

}  // namespace

std::unique_ptr<PresentThread> PresentThread::Start(Window& window, bool vsync, std::string& error) {
  SDL_GLContext main = SDL_GL_GetCurrentContext();
  if (main == nullptr) {
    error = "no current context";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  SDL_GLContext context = SDL_GL_CreateContext(window.handle());  // makes itself current
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  if (context == nullptr) {
    error = SDL_GetError();
    TakeBack(window, main, error);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window.handle(), nullptr);
  std::unique_ptr<PresentThread> presenter(new PresentThread(window, context, vsync));
  {
    std::unique_lock<std::mutex> lock(presenter->mutex_);
    presenter->changed_.wait(lock, [&] { return presenter->started_; });
  }
  if (!TakeBack(window, main, error)) {
    // EGL lets a window be current to one thread only: the main context, which draws into its own
    // buffers, still needs it. Without the presenting thread the frame is shown from the main one.
    presenter.reset();
    std::string again;
    if (!TakeBack(window, main, again)) error += "; " + again;
    return nullptr;
  }
  if (presenter->failed_) {
    error = "the presenting context could not draw";
    return nullptr;  // the destructor ends the thread and frees its context
  }
  return presenter;
}

PresentThread::PresentThread(Window& window, void* context, bool vsync)
    : window_(window),
      context_(context),
      vsync_(vsync),
      mostPending_(vsync ? kMostPendingWithVsync : kMostPending),
      thread_([this] { Run(); }) {}

PresentThread::~PresentThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
  for (Read& r : reads_) {
    if (r.done != nullptr) glDeleteSync(static_cast<GLsync>(r.done));
  }
  for (int i = 0; i < queued_; ++i) {
    glDeleteSync(static_cast<GLsync>(jobs_[static_cast<std::size_t>((first_ + i) % kMostPending)].drawn));
  }
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

void PresentThread::Show(unsigned texture, int width, int height) {
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // the fence must reach the driver before another context waits on it
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return pending_ < mostPending_; });
    jobs_[static_cast<std::size_t>((first_ + queued_) % kMostPending)] = {texture, width, height, drawn};
    ++queued_;
    ++pending_;
  }
  changed_.notify_all();
}

PresentThread::Read* PresentThread::SlotFor(unsigned texture) {
  for (Read& r : reads_) {
    if (r.texture == texture) return &r;
  }
  for (Read& r : reads_) {
    if (r.texture == 0) return &r;
  }
  return &reads_[0];  // more textures than slots: only after a resize, which empties the slots first
}

void PresentThread::WaitUntilRead(unsigned texture) {
  GLsync done = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Read* slot = SlotFor(texture);
    if (slot->texture == texture) {
      done = static_cast<GLsync>(slot->done);
      slot->done = nullptr;
    }
  }
  if (done == nullptr) return;
  glWaitSync(done, 0, GL_TIMEOUT_IGNORED);
  glDeleteSync(done);
}

void PresentThread::Run() {
  {
    ShaderProgram smoothing;  // freed while this thread's context is current
    GLuint vao = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::string error;
      failed_ = SDL_GL_MakeCurrent(window_.handle(), static_cast<SDL_GLContext>(context_)) != 0 ||
                !smoothing.Build("fxaa", shaders::kOverlayVertex, shaders::kFxaaFragment, error);
      if (!failed_) {
        SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
        glGenVertexArrays(1, &vao);
      }
      started_ = true;
    }
    changed_.notify_all();
    if (!failed_) Serve(smoothing, vao);
    if (vao != 0) glDeleteVertexArrays(1, &vao);
  }
  SDL_GL_MakeCurrent(window_.handle(), nullptr);
}

void PresentThread::Serve(ShaderProgram& smoothing, unsigned vao) {
  const int frameUniform = smoothing.Uniform("uFrame");
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stop_ || queued_ > 0; });
      if (stop_) return;
      job = jobs_[static_cast<std::size_t>(first_)];
      first_ = (first_ + 1) % kMostPending;
      --queued_;
    }
    glWaitSync(static_cast<GLsync>(job.drawn), 0, GL_TIMEOUT_IGNORED);
    glDeleteSync(static_cast<GLsync>(job.drawn));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glViewport(0, 0, job.width, job.height);
    smoothing.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, job.texture);
    glUniform1i(frameUniform, 0);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLsync read = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    SDL_GL_SwapWindow(window_.handle());
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Read* slot = SlotFor(job.texture);
      if (slot->done != nullptr) glDeleteSync(static_cast<GLsync>(slot->done));
      *slot = {job.texture, read};
      --pending_;
    }
    changed_.notify_all();
  }
}

void PresentThread::WaitUntilShown() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return pending_ == 0; });
  // Nothing is read any more: the textures may be remade, and new ones find their slots free.
  for (Read& r : reads_) {
    if (r.done != nullptr) {
      glWaitSync(static_cast<GLsync>(r.done), 0, GL_TIMEOUT_IGNORED);
      glDeleteSync(static_cast<GLsync>(r.done));
    }
    r = {};
  }
}

}  // namespace app::desktop
